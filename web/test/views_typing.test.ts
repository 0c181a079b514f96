// The typed letter first: in both views an input changes the field (and its
// clear button) at once, and the list, the hints and the card follow a frame
// later, with the old rows in place meanwhile. A key that arrives between
// the two frames acts on the list of the field's text.
import { test, type TestContext } from 'node:test';
import assert from 'node:assert/strict';
import { h } from 'preact';
import { act } from 'preact/test-utils';
import { DictionaryPanel } from '../src/components/DictionaryPanel';
import { keyDown, pointerClick, trackFocus } from './helpers/focus';
import {
  click,
  installDom,
  mount,
  nextFrame,
  readCard,
  settle,
  stubFetch,
  typeInto,
  typeOnly,
  type Dom,
} from './views_support';

const files: Record<string, unknown> = {
  '/cenglishtokaren.json': [
    { word: 'go ', verb: '(v)', meaning: 'လဲၤ', const: ' ', source: '' },
    { word: 'gold ', verb: '(n)', meaning: 'ထူ', const: ' ', source: '' },
    { word: 'light ', verb: '(n)', meaning: 'ကပီၤ', const: ' ', source: '' },
    { word: 'lime ', verb: '(n)', meaning: 'ပ', const: ' ', source: '' },
  ],
  '/karentoenglish.json': [
    { karen: 'ကစၢၢ်', english: 'a mountain' },
    { karen: 'ကလံၤ', english: 'a mountain pass' },
    { karen: 'ပစိၤ', english: 'a mosquito' },
  ],
  '/word_forms.json': {},
  '/pronunciation.json': {},
};

type View = 'english' | 'karen';

async function panel(t: TestContext, view: View): Promise<Dom> {
  const dom = installDom();
  trackFocus(dom.window);
  const requested = stubFetch(async () => new Response(JSON.stringify(files[requested.at(-1)!])));
  t.after(() => mount(dom, null));
  await mount(dom, h(DictionaryPanel, {}));
  await settle();
  if (view === 'karen') {
    await click(dom, dom.root.querySelector('[role="switch"]'));
    await settle();
  }
  field(dom).focus();
  return dom;
}

const field = (dom: Dom) => dom.root.querySelector('input');
// The rendered rows' text (the lists here are short: all of them render).
const rows = (dom: Dom) =>
  Array.from(dom.root.querySelectorAll('ul > li') as any[], (li) => li.textContent);
const clearButton = (dom: Dom) =>
  dom.root.querySelector('div.relative > button:not(.karen-keys-toggle)');
// The card's heading without the Karen card's copy button.
const heading = (dom: Dom) => readCard(dom)?.heading.replace(/ \u2398 $/, '') ?? null;
const press = (dom: Dom, key: string) =>
  act(() => {
    keyDown(dom.window, field(dom), key);
  });
const active = (dom: Dom) => {
  const id = field(dom).getAttribute('aria-activedescendant');
  return id ? dom.document.getElementById(id).textContent : null;
};

const QUERIES: Record<View, { text: string; before: string[]; after: string[]; first: string }> = {
  english: {
    text: 'li',
    before: ['go ', 'gold ', 'light ', 'lime '],
    after: ['light ', 'lime '],
    first: 'light',
  },
  karen: {
    text: 'ကလ',
    before: ['ကစၢၢ်', 'ကလံၤ', 'ပစိၤ'],
    after: ['ကလံၤ'],
    first: 'ကလံၤ',
  },
};

test('a typed letter is in the field a frame before the list changes, in both views', async (t) => {
  for (const view of ['english', 'karen'] as const) {
    const { text, before, after } = QUERIES[view];
    const dom = await panel(t, view);
    assert.deepEqual(rows(dom), before, view);
    await typeOnly(dom, field(dom), text);
    assert.equal(field(dom).value, text, `${view}: the field shows the text at once`);
    assert.notEqual(clearButton(dom), null, `${view}: the clear button comes with the text`);
    assert.deepEqual(rows(dom), before, `${view}: the old rows stay until the frame after`);
    await nextFrame();
    assert.deepEqual(rows(dom), after, `${view}: the list follows`);
    await mount(dom, null);
  }
});

test('Enter, the arrows and Escape between the two frames act on the field text', async (t) => {
  for (const view of ['english', 'karen'] as const) {
    const { text, before, after, first } = QUERIES[view];
    const steps: [string, (dom: Dom) => Promise<void>, (dom: Dom) => void][] = [
      [
        'Enter selects the first match of the field text',
        (dom) => press(dom, 'Enter'),
        (dom) => assert.equal(heading(dom), first),
      ],
      [
        'Down makes the first match of the field text active',
        (dom) => press(dom, 'ArrowDown'),
        (dom) => {
          assert.equal(active(dom)?.trim(), first);
          assert.equal(heading(dom), first);
        },
      ],
      [
        'Escape empties the field; the text typed does not come back',
        (dom) => press(dom, 'Escape'),
        (dom) => {
          assert.equal(field(dom).value, '');
          assert.deepEqual(rows(dom), before);
        },
      ],
      [
        'the clear button empties the field; the text typed does not come back',
        (dom) => click(dom, clearButton(dom)),
        (dom) => {
          assert.equal(field(dom).value, '');
          assert.deepEqual(rows(dom), before);
        },
      ],
    ];
    for (const [name, key, check] of steps) {
      const dom = await panel(t, view);
      await typeOnly(dom, field(dom), text);
      await key(dom);
      check(dom);
      // Nothing that waited changes the outcome a frame later.
      await nextFrame();
      await settle();
      check(dom);
      if (name.startsWith('Enter') || name.startsWith('Down')) assert.deepEqual(rows(dom), after);
      await mount(dom, null);
    }
  }
});

test('Karen view: text typed again before the list follows still drops the selection of the emptied field', async (t) => {
  const dom = await panel(t, 'karen');
  await typeInto(dom, field(dom), 'ပ');
  await press(dom, 'Enter');
  assert.equal(heading(dom), 'ပစိၤ');
  // Emptied and typed into again within one frame: the query never shows
  // empty, but the field was emptied, which drops the selection.
  await typeOnly(dom, field(dom), '');
  await typeOnly(dom, field(dom), 'က');
  await nextFrame();
  assert.equal(heading(dom), null);
  assert.deepEqual(rows(dom), ['ကစၢၢ်', 'ကလံၤ']);

  // An edit that leaves text keeps it.
  await press(dom, 'Enter');
  await typeOnly(dom, field(dom), 'ကလ');
  await nextFrame();
  assert.equal(heading(dom), 'ကစၢၢ်');
});

test('a key from the Karen keys panel is in the field a frame before the list changes', async (t) => {
  const dom = await panel(t, 'karen');
  // linkedom has no setRangeText and no InputEvent; the panel edits through
  // them where the engine's own editing is not at hand.
  const globals = globalThis as Record<string, unknown>;
  const inputEvent = globals.InputEvent;
  globals.InputEvent = dom.window.Event;
  t.after(() => {
    globals.InputEvent = inputEvent;
  });
  dom.window.HTMLInputElement.prototype.setRangeText = function (
    this: any,
    text: string,
    start: number,
    end: number,
  ) {
    this.value = this.value.slice(0, start) + text + this.value.slice(end);
  };
  await typeInto(dom, field(dom), 'ကလ');
  await click(dom, dom.root.querySelector('button.karen-keys-toggle'));
  await act(() => {
    pointerClick(dom.window, dom.root.querySelector('#karen-keys button[aria-label="Backspace"]'));
  });
  assert.equal(field(dom).value, 'က');
  assert.deepEqual(rows(dom), ['ကလံၤ']);
  await nextFrame();
  assert.deepEqual(rows(dom), ['ကစၢၢ်', 'ကလံၤ']);
});
