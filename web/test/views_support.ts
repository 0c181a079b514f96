// Shared set-up of the view tests: a linkedom document installed as the global
// document, Preact rendering into it under act(), and small event helpers.
import { parseHTML } from 'linkedom';
import { h, render, type VNode } from 'preact';
import { act } from 'preact/test-utils';
import { DictionaryPanel } from '../src/components/DictionaryPanel';
import { addFrames } from './helpers/dom';

export interface Dom {
  window: any;
  document: any;
  root: any;
}

export function installDom(): Dom {
  const { window, document } = parseHTML(
    '<!doctype html><html><body><div id=root></div></body></html>',
  );
  addFrames(window);
  Object.assign(globalThis, { window, document });
  return { window, document, root: document.getElementById('root') };
}

export async function mount(dom: Dom, vnode: VNode<any> | null): Promise<void> {
  await act(() => {
    render(vnode, dom.root);
  });
}

/** Lets pending requests, timers and renders run to the end. */
export async function settle(rounds = 5): Promise<void> {
  for (let i = 0; i < rounds; i++) {
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
  }
}

/** Types `text` into the field; the list has not followed yet (it does after the next frame). */
export async function typeOnly(dom: Dom, input: any, text: string): Promise<void> {
  await act(() => {
    input.value = text;
    input.dispatchEvent(new dom.window.Event('input', { bubbles: true }));
  });
}

/** Lets the next animation frame pass, and the tasks it queues run. */
export async function nextFrame(): Promise<void> {
  await act(async () => {
    await new Promise((resolve) => window.requestAnimationFrame(resolve));
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
}

/** Types `text` into the field and lets the list follow. */
export async function typeInto(dom: Dom, input: any, text: string): Promise<void> {
  await typeOnly(dom, input, text);
  await nextFrame();
}

export async function pressEnter(dom: Dom, input: any): Promise<void> {
  await act(() => {
    const event = new dom.window.Event('keydown', { bubbles: true });
    event.key = 'Enter';
    input.dispatchEvent(event);
  });
}

export async function click(dom: Dom, element: any): Promise<void> {
  await act(() => {
    element.dispatchEvent(new dom.window.Event('click', { bubbles: true }));
  });
}

/** A fetch stand-in answering every request with `answer`, recording the requested paths. */
export function stubFetch(answer: () => Promise<Response>): string[] {
  const requested: string[] = [];
  globalThis.fetch = (async (input: RequestInfo | URL) => {
    requested.push(String(input));
    return answer();
  }) as typeof fetch;
  return requested;
}

/**
 * The whole panel mounted over `files` (path to body: a string as it stands,
 * anything else as JSON), unmounted after the test; with the paths requested.
 */
export async function mountPanel(
  t: { after: (fn: () => unknown) => void },
  files: Record<string, unknown>,
): Promise<[Dom, string[]]> {
  const dom = installDom();
  const requested = stubFetch(async () => {
    const body = files[requested.at(-1)!];
    return new Response(typeof body === 'string' ? body : JSON.stringify(body));
  });
  t.after(() => mount(dom, null));
  await mount(dom, h(DictionaryPanel, {}));
  await settle();
  return [dom, requested];
}

/** Installs a clipboard whose writes are recorded; `refuse` makes every write reject. */
export function stubClipboard(refuse = false): string[] {
  const written: string[] = [];
  Object.defineProperty(globalThis, 'navigator', {
    configurable: true,
    value: {
      clipboard: {
        writeText: (text: string) => {
          written.push(text);
          return refuse ? Promise.reject(new Error('denied')) : Promise.resolve();
        },
      },
    },
  });
  return written;
}

export function texts(elements: Iterable<any>): string[] {
  return Array.from(elements, (element) => element.textContent);
}

/** The element tree as text, attributes sorted by name, so the check does not hang on attribute order. */
export function markup(node: any): string {
  if (node.nodeType === 3) return node.textContent;
  if (node.nodeType !== 1) return '';
  const tag = node.tagName.toLowerCase();
  const attributes = Array.from(node.attributes as any[], (a) => ` ${a.name}="${a.value}"`)
    .sort()
    .join('');
  const children = Array.from(node.childNodes as any[], markup).join('');
  return tag === 'input' ? `<${tag}${attributes}>` : `<${tag}${attributes}>${children}</${tag}>`;
}

/**
 * The texts of the whole result list, read through the items' positions: the
 * list renders only the items near its view, so this scrolls it from top to
 * bottom and files each rendered item (its `textContent`, or the text of
 * `part` inside it) under its `aria-posinset`. Every position from 1 to
 * `aria-setsize` must turn up. Leaves the list scrolled to the top.
 */
export async function readList(dom: Dom, part?: string): Promise<string[]> {
  const list = dom.root.querySelector('ul');
  const byPosition = new Map<number, string>();
  let size = 0;
  const scrollTo = (top: number) =>
    act(() => {
      list.scrollTop = top;
      list.dispatchEvent(new dom.window.Event('scroll'));
    });
  for (let pass = 0; ; pass++) {
    const rendered = Array.from(list.querySelectorAll(':scope > li') as any[]);
    if (rendered.length === 0) break;
    for (const li of rendered) {
      size = Number(li.getAttribute('aria-setsize'));
      const text = part ? li.querySelector(part)?.textContent : li.textContent;
      byPosition.set(Number(li.getAttribute('aria-posinset')), text);
    }
    if (byPosition.size >= size || pass > size) break;
    // The next screenful below the last item seen (items are about 40px apart).
    await scrollTo(Math.max(...byPosition.keys()) * 40);
  }
  await scrollTo(0);
  const texts = Array.from({ length: size }, (_, i) => byPosition.get(i + 1));
  if (texts.some((text) => text === undefined))
    throw new Error(`positions missing from a list of ${size}`);
  return texts as string[];
}

export interface Card {
  heading: string;
  // Each record's fields by the name its paragraph carries in `data-field`.
  records: Record<string, string>[];
}

/** The detail card as its roles tell it, or null while there is none. */
export function readCard(dom: Dom): Card | null {
  const card = dom.root.querySelector('[role="article"]');
  if (!card) return null;
  return {
    heading: card.querySelector('h2').textContent,
    records: Array.from(
      card.querySelectorAll('[role="list"] > [role="listitem"]') as any[],
      (record) =>
        Object.fromEntries(
          Array.from(record.querySelectorAll('[data-field]') as any[], (p) => [
            p.getAttribute('data-field'),
            p.textContent,
          ]),
        ),
    ),
  };
}

/** The class attribute of each element of `parts`, for a table of the look's classes. */
export function classesOf(parts: Record<string, any>): Record<string, string | null> {
  return Object.fromEntries(
    Object.entries(parts).map(([name, element]) => [
      name,
      element?.hasAttribute('class') ? element.getAttribute('class') : null,
    ]),
  );
}
