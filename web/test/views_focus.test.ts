// Where the keyboard's focus goes in the dictionary panel: the search field
// takes it when its view shows (but not from the switch that mounted the
// view), Ctrl+F brings it back from anywhere with the query selected, the
// arrows and Escape move between the field and the hints, and a click on a
// hint leaves it in the field. linkedom keeps no focus: helpers/focus.ts
// stands in for the engine's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { h } from 'preact';
import { act } from 'preact/test-utils';
import { DictionaryPanel } from '../src/components/DictionaryPanel';
import { isFindKey } from '../src/components/use_field_focus';
import { keyDown, keyboardClick, pointerClick, trackFocus } from './helpers/focus';
import { installDom, mount, settle, stubFetch, typeInto, type Dom } from './views_support';

const files: Record<string, unknown> = {
  '/cenglishtokaren.json': [
    { word: 'go ', verb: '(v)', meaning: 'လဲၤ', const: ' ', source: '' },
    { word: 'light ', verb: '(n)', meaning: 'ကပီၤ', const: ' ', source: '' },
  ],
  '/karentoenglish.json': [
    { karen: 'ကစၢၢ်', english: 'a mountain; a very high hill' },
    { karen: 'ကလံၤ', english: 'a mountain pass' },
  ],
  '/word_forms.json': {},
  '/pronunciation.json': {},
};

async function panel(t: { after: (fn: () => unknown) => void }): Promise<Dom> {
  const dom = installDom();
  trackFocus(dom.window);
  const requested = stubFetch(async () => new Response(JSON.stringify(files[requested.at(-1)!])));
  t.after(() => mount(dom, null));
  await mount(dom, h(DictionaryPanel, {}));
  await settle();
  return dom;
}

const field = (dom: Dom) => dom.root.querySelector('input');
const focused = (dom: Dom) => dom.document.activeElement;
const hintButtons = (dom: Dom): any[] =>
  Array.from(dom.root.querySelectorAll('button.lookup-hint'));
const heading = (dom: Dom) =>
  dom.root.querySelector('[role="article"] h2')?.firstChild.textContent.trim();
const press = (dom: Dom, target: any, key: string, init = {}) =>
  act(() => {
    keyDown(dom.window, target, key, init);
  });

async function ask(dom: Dom, query: string) {
  await typeInto(dom, field(dom), query);
  await settle(8);
}

test('the field takes the focus when its view shows, but not from the switch', async (t) => {
  const dom = await panel(t);
  assert.equal(focused(dom), field(dom));
  assert.equal(field(dom).placeholder, 'Search...');

  // The switch turned from the keyboard keeps the focus: Space turns it back.
  const track = dom.root.querySelector('button[role=switch]');
  track.focus();
  await act(() => keyboardClick(dom.window, track));
  await settle();
  assert.equal(field(dom).placeholder, 'ကွၢ်ချု...');
  assert.equal(focused(dom), track);
});

test('Ctrl+F goes to the field from anywhere on the page and selects the query', async (t) => {
  const dom = await panel(t);
  await ask(dom, 'light');
  const track = dom.root.querySelector('button[role=switch]');
  track.focus();
  let taken = false;
  await act(() => {
    taken = keyDown(dom.window, track, 'f', { ctrlKey: true, code: 'KeyF' });
  });
  assert.ok(taken, 'Ctrl+F was left to the engine');
  assert.equal(focused(dom), field(dom));
  assert.deepEqual([field(dom).selectionStart, field(dom).selectionEnd], [0, 5]);
  // The other modifiers and plain F are not find.
  field(dom).selectionStart = field(dom).selectionEnd = 5;
  track.focus();
  for (const init of [{ ctrlKey: true, shiftKey: true }, { ctrlKey: true, altKey: true }, {}]) {
    await press(dom, track, 'f', { ...init, code: 'KeyF' });
    assert.equal(focused(dom), track, JSON.stringify(init));
  }
});

test('Ctrl+F is told by the letter, or by the key where the layout has no Latin letter', () => {
  const cases: [string, string, boolean][] = [
    ['f', 'KeyF', true],
    ['F', 'KeyF', true], // Caps Lock
    ['f', 'KeyU', true], // Dvorak: the letter counts, not the place
    ['u', 'KeyF', false],
    ['ဖ', 'KeyF', true], // a Myanmar-script layout
    ['g', 'KeyG', false],
  ];
  for (const [key, code, find] of cases) {
    const event = { key, code, ctrlKey: true, altKey: false, metaKey: false, shiftKey: false };
    assert.equal(isFindKey(event as KeyboardEvent), find, `${key} ${code}`);
  }
  const composing = { key: 'f', code: 'KeyF', ctrlKey: true, isComposing: true };
  assert.equal(isFindKey(composing as KeyboardEvent), false);
});

test('the arrows and Escape move between the field and the hints', async (t) => {
  const dom = await panel(t);
  await ask(dom, 'mountain');
  assert.equal(dom.root.querySelectorAll('ul > li').length, 0);
  const [first, second] = hintButtons(dom);
  assert.deepEqual(
    hintButtons(dom).map((b) => b.textContent),
    ['ကစၢၢ်', 'ကလံၤ'],
  );

  await press(dom, field(dom), 'ArrowDown');
  assert.equal(focused(dom), first);
  await press(dom, first, 'ArrowDown');
  assert.equal(focused(dom), second);
  await press(dom, second, 'ArrowDown');
  assert.equal(focused(dom), second, 'Down past the last hint');
  await press(dom, second, 'ArrowUp');
  assert.equal(focused(dom), first);
  await press(dom, first, 'ArrowUp');
  assert.equal(focused(dom), field(dom), 'Up from the first hint');
  await press(dom, field(dom), 'ArrowDown');
  await press(dom, first, 'End');
  await press(dom, second, 'Escape');
  assert.equal(focused(dom), field(dom), 'Escape from a hint');
  assert.equal(field(dom).value, 'mountain');
});

test('a click on a hint opens its card and leaves the focus in the field', async (t) => {
  const dom = await panel(t);
  await ask(dom, 'mountain');
  const [first, second] = hintButtons(dom);

  let kept = false;
  await act(() => {
    kept = pointerClick(dom.window, first);
  });
  assert.ok(kept, 'the press on the hint took the focus');
  assert.equal(heading(dom), 'ကစၢၢ်');
  assert.equal(focused(dom), field(dom));

  // From elsewhere on the page, the click brings the focus to the field.
  field(dom).blur();
  await act(() => {
    pointerClick(dom.window, second);
  });
  assert.equal(heading(dom), 'ကလံၤ');
  assert.equal(focused(dom), field(dom));

  // Enter or Space on a hint opens it and keeps the focus there, for the arrows.
  first.focus();
  await act(() => keyboardClick(dom.window, first));
  assert.equal(heading(dom), 'ကစၢၢ်');
  assert.equal(focused(dom), first);
});
