// What both views share: a long result list renders only the items near its
// view yet reads as the whole list through its positions, small scrolls cost
// no change to the document, a new query starts at the top, and an unmounted
// view drops its data request before the parse.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { h, type FunctionComponent } from 'preact';
import { act } from 'preact/test-utils';
import { EnglishToKarenView } from '../src/views/EnglishToKarenView';
import { KarenToEnglishView } from '../src/views/KarenToEnglishView';
import { installDom, mount, readList, settle, stubFetch, typeInto } from './views_support';

const COUNT = 500;
const words = Array.from({ length: COUNT }, (_, i) => `w${String(i).padStart(3, '0')}`);
const views: [string, FunctionComponent, string, string | undefined][] = [
  [
    'English',
    EnglishToKarenView,
    JSON.stringify(words.map((word) => ({ word, verb: '', meaning: '', const: '', source: '' }))),
    'span.font-medium',
  ],
  [
    'Karen',
    KarenToEnglishView,
    JSON.stringify(words.map((karen) => ({ karen, english: '' }))),
    undefined,
  ],
];

test('a long list renders a window of items, each with its place, and reads whole', async (t) => {
  for (const [name, View, body, part] of views) {
    const dom = installDom();
    stubFetch(async () => new Response(body));
    t.after(() => mount(dom, null));
    await mount(dom, h(View, {}));
    await settle();
    const list = dom.root.querySelector('ul');
    const rendered = () => Array.from(list.querySelectorAll('li') as any[]);

    assert.ok(
      rendered().length > 12 && rendered().length < 100,
      `${name}: ${rendered().length} items rendered`,
    );
    assert.deepEqual(
      rendered()
        .slice(0, 2)
        .map((li) => [li.getAttribute('aria-posinset'), li.getAttribute('aria-setsize')]),
      [
        ['1', String(COUNT)],
        ['2', String(COUNT)],
      ],
      name,
    );
    // The margin below the last rendered item stands for the rest of the list.
    assert.ok(
      parseFloat(rendered().at(-1).style.marginBottom) > (COUNT - rendered().length) * 30,
      name,
    );
    assert.deepEqual(await readList(dom, part), words, name);

    // Scrolled down, then a new query: the new list starts at its first item.
    await act(() => {
      list.scrollTop = 300 * 40;
      list.dispatchEvent(new dom.window.Event('scroll'));
    });
    assert.ok(Number(rendered()[0].getAttribute('aria-posinset')) > 250, name);
    await typeInto(dom, dom.root.querySelector('input'), 'w1');
    assert.equal(list.scrollTop, 0, name);
    assert.equal(rendered()[0].getAttribute('aria-posinset'), '1', name);
    assert.equal(rendered()[0].getAttribute('aria-setsize'), '100', name);
    await mount(dom, null);
  }
});

test('scrolling within the rendered stretch changes nothing in the list; the stretch moves by whole blocks', async (t) => {
  const dom = installDom();
  stubFetch(async () => new Response(views[1][2]));
  t.after(() => mount(dom, null));
  await mount(dom, h(KarenToEnglishView, {}));
  await settle();
  const list = dom.root.querySelector('ul');
  const scrollTo = (top: number) =>
    act(() => {
      list.scrollTop = top;
      list.dispatchEvent(new dom.window.Event('scroll'));
    });
  const places = () =>
    Array.from(list.querySelectorAll(':scope > li') as any[], (li) =>
      Number(li.getAttribute('aria-posinset')),
    );

  // Rows are placed by their 40px estimate here: ten rows down, the view is
  // still well inside the stretch rendered at the top.
  const atTop = list.innerHTML;
  for (let top = 40; top <= 400; top += 40) {
    await scrollTo(top);
    assert.equal(list.innerHTML, atTop, `scrolled to ${top}`);
  }
  for (const top of [600, 2000, 7000]) {
    await scrollTo(top);
    const shown = places();
    const view = [Math.floor(top / 40) + 1, Math.ceil((top + 500) / 40)];
    assert.ok(
      shown[0] <= view[0] && shown.at(-1)! >= view[1],
      `${top}: ${shown[0]}–${shown.at(-1)}`,
    );
    assert.equal((shown[0] - 1) % 16, 0, `${top}: starts at ${shown[0]}`);
    assert.ok(
      shown.at(-1)! % 16 === 0 || shown.at(-1) === COUNT,
      `${top}: ends at ${shown.at(-1)}`,
    );
  }
});

test('an unmounted view aborts its request and never parses the answer', async (t) => {
  for (const [name, View, body] of views) {
    const dom = installDom();
    let signal: AbortSignal | undefined;
    let answer!: () => void;
    let parsed = 0;
    globalThis.fetch = ((_: RequestInfo | URL, init?: RequestInit) => {
      signal = init?.signal ?? undefined;
      return new Promise<Response>((resolve) => {
        answer = () => {
          const response = new Response(body);
          response.json = async () => {
            parsed++;
            return JSON.parse(body);
          };
          resolve(response);
        };
      });
    }) as typeof fetch;
    const logged = t.mock.method(console, 'error', () => {});
    await mount(dom, h(View, {}));
    await mount(dom, null);
    assert.equal(signal?.aborted, true, name);
    answer();
    await settle();
    assert.equal(parsed, 0, name);
    assert.equal(logged.mock.callCount(), 0, name);
    logged.mock.restore();
  }
});
