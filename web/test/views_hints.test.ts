// The lookup hints in both views, in a linkedom document with a stand-in fetch
// serving a small dictionary: each kind shows under the list for its query and
// opens its card; the region is empty (and takes no room) while there is
// nothing to say; a hint's file is requested only by a query that needs it,
// and again after the field was emptied. (The keyboard's way into the hints needs real focus: the
// end-to-end suite tests it in the real window.)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { act } from 'preact/test-utils';
import { formTableText } from '../build/word_forms';
import { mountPanel, settle, typeInto, type Dom } from './views_support';

const english = [
  { word: 'go ', verb: '(v)', meaning: 'လဲၤ', const: ' ', source: '' },
  { word: 'light ', verb: '(n)', meaning: 'ဖှံ,ကပီၤ', const: ' ', source: '' },
  { word: 'receive ', verb: '(v)', meaning: 'ဒိးန့ၢ်', const: ' ', source: '' },
];
const karen = [
  { karen: 'ကစၢၢ်', english: 'a mountain; a very high hill' },
  { karen: 'ပစိၤ', english: 'a mosquito' },
];
const files: Record<string, unknown> = {
  '/cenglishtokaren.json': english,
  '/karentoenglish.json': karen,
  // As the build writes it: the view searches its lines.
  '/word_forms.json': formTableText({ went: '1*\tgo' }),
  '/pronunciation.json': {},
};

const panel = (t: { after: (fn: () => unknown) => void }) => mountPanel(t, files);

const field = (dom: Dom) => dom.root.querySelector('input');
const hints = (dom: Dom) =>
  Array.from(dom.root.querySelectorAll('.lookup-hints section') as any[], (group) => [
    group.querySelector('h3').textContent,
    ...Array.from(group.querySelectorAll('button.lookup-hint') as any[], (b) => b.textContent),
  ]);
// The card's heading without its buttons.
const heading = (dom: Dom) =>
  dom.root.querySelector('[role="article"] h2')?.firstChild.textContent.trim();

async function ask(dom: Dom, query: string) {
  await typeInto(dom, field(dom), query);
  await settle(8);
}
async function open(dom: Dom, label: string) {
  const button = Array.from(dom.root.querySelectorAll('button.lookup-hint') as any[]).find(
    (b) => b.textContent === label,
  );
  assert.ok(button, `no hint "${label}"`);
  await act(() => button.dispatchEvent(new dom.window.Event('click', { bubbles: true })));
}

test('English view: word forms, "Did you mean" and words inside Karen glosses', async (t) => {
  const [dom, requested] = await panel(t);
  const live = dom.root.querySelector('[aria-live="polite"]');
  assert.equal(live.childNodes.length, 0);
  // No hint's file before a query.
  assert.deepEqual(requested, ['/cenglishtokaren.json']);

  await ask(dom, 'Went');
  assert.deepEqual(hints(dom), [['Word forms', 'went \u2014 past tense of go']]);
  await open(dom, 'went \u2014 past tense of go');
  assert.equal(heading(dom), 'go');

  await ask(dom, 'recieve');
  assert.deepEqual(hints(dom), [['Did you mean', 'receive ']]);

  await ask(dom, 'mountain');
  assert.deepEqual(hints(dom), [['In the meanings of Karen words', 'ကစၢၢ်']]);
  await open(dom, 'ကစၢၢ်');
  assert.equal(heading(dom), 'ကစၢၢ်');
  assert.equal(
    dom.root.querySelector('[data-field="english"]').firstChild.textContent,
    'a mountain; a very high hill',
  );
  // The Karen file only once a query was long enough or a card was shown,
  // the definitions with the first English card; each file once.
  assert.deepEqual([...requested].sort(), [
    '/cenglishtokaren.json',
    '/definitions.json',
    '/karentoenglish.json',
    '/pronunciation.json',
    '/word_forms.json',
  ]);

  await ask(dom, '');
  assert.equal(live.childNodes.length, 0);
  // The card still shown keeps both files: its links and forms need them.
  await ask(dom, 'went');
  assert.deepEqual(hints(dom), [['Word forms', 'went \u2014 past tense of go']]);
  const count = (path: string) => requested.filter((p) => p === path).length;
  assert.deepEqual([count('/word_forms.json'), count('/karentoenglish.json')], [1, 1]);
});

test("English view: an emptied field with no card lets the hints' files go", async (t) => {
  const [dom, requested] = await panel(t);
  await ask(dom, 'went');
  await ask(dom, 'mountain');
  await ask(dom, '');
  // The next queries load them again and find the same.
  await ask(dom, 'went');
  assert.deepEqual(hints(dom), [['Word forms', 'went \u2014 past tense of go']]);
  await ask(dom, 'mountain');
  assert.deepEqual(hints(dom), [['In the meanings of Karen words', 'ကစၢၢ်']]);
  const count = (path: string) => requested.filter((p) => p === path).length;
  assert.deepEqual([count('/word_forms.json'), count('/karentoenglish.json')], [2, 2]);
});

test('Karen view: slips and syllables inside English meanings', async (t) => {
  const [dom, requested] = await panel(t);
  await act(() =>
    dom.root
      .querySelector('button[role=switch]')
      .dispatchEvent(new dom.window.Event('click', { bubbles: true })),
  );
  await settle(8);
  assert.equal(requested.filter((path) => path === '/cenglishtokaren.json').length, 1);

  await ask(dom, 'ပစၤ');
  assert.deepEqual(hints(dom), [['Did you mean', 'ပစိၤ']]);

  await ask(dom, 'ကပီၤ');
  assert.deepEqual(hints(dom), [['In the meanings of English words', 'light ']]);
  await open(dom, 'light ');
  assert.equal(heading(dom), 'light');
  assert.equal(dom.root.querySelector('[data-field="meaning"]').firstChild.textContent, 'ဖှံ,ကပီၤ');
  // The English file is requested again by this view, with its first query.
  assert.equal(requested.filter((path) => path === '/cenglishtokaren.json').length, 2);
});
