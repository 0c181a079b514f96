// The cards' definitions, forms line and links in a linkedom document with a
// stand-in fetch serving a small dictionary: the English card shows its
// forms and WordNet's senses (three a part of speech, the rest behind
// "More"), WordNet's text as text; a word of a definition, a Karen piece of a
// meaning and a word of a Karen gloss each open their card in place, the
// other direction's file loaded for the links; Alt+Left, Alt+Right and the
// mouse's side buttons go back and forward. (Focus and the real mouse
// buttons need the real window: the end-to-end suite tests them there.)
import { test, type TestContext } from 'node:test';
import assert from 'node:assert/strict';
import { act } from 'preact/test-utils';
import { formTableText } from '../build/word_forms';
import { packKeyGroups, packSense, type Sense } from '../src/lookup/definitions';
import { click, mountPanel, pressEnter, settle, typeInto, type Dom } from './views_support';

const entry = (word: string, meaning: string) => ({
  word: `${word} `,
  verb: '(v)',
  meaning,
  const: ' ',
  source: '',
});
const english = [
  entry('go', 'လဲၤ'),
  entry('travel', 'လဲၤတၢ်'),
  entry('mountain', 'ကစၢၢ်, (n) ကစၢၢ်ထီ'),
  entry('hill', 'ကစၢၢ်'),
];
const karen = [
  { karen: 'ကစၢၢ်', english: 'a mountain; a very high hill' },
  { karen: 'လဲၤ', english: 'to go; to travel' },
];
const sense = (part: Sense['part'], definition: string, words: string[] = []): Sense => ({
  part,
  definition,
  examples: [],
  words,
});
const senses = [
  sense('v', 'change location; travel to the mountain', ['go', 'travel', 'move']),
  sense('v', 'follow a procedure'),
  sense('v', 'pass, fare, or elapse'),
  sense('v', 'be awarded; be allotted'),
  sense('v', 'stop operating'),
  { ...sense('n', 'a time for working <b>turn</b> & "more"'), examples: ["it's my go <i>now</i>"] },
  sense('n', 'a land mass that projects well above its surroundings'),
];
const files: Record<string, unknown> = {
  '/cenglishtokaren.json': english,
  '/karentoenglish.json': karen,
  // As the build writes it: the English view searches its lines.
  '/word_forms.json': formTableText({
    went: '1*\tgo',
    gone: '2*\tgo',
    going: '4\tgo',
    goes: '5\tgo',
  }),
  '/pronunciation.json': {},
  '/definitions.json': {
    senses: senses.map(packSense),
    keys: {
      go: packKeyGroups([{ words: ['go'], senses: [0, 1, 2, 3, 4, 5] }]),
      mountain: packKeyGroups([{ words: ['mountain'], senses: [6] }]),
    },
  },
};

const panel = (t: TestContext) => mountPanel(t, files);

const field = (dom: Dom) => dom.root.querySelector('input');
const card = (dom: Dom) => dom.root.querySelector('[role="article"]');
const heading = (dom: Dom) => card(dom)?.querySelector('h2').firstChild.textContent.trim();
const links = (dom: Dom, within = '[role="article"]') =>
  Array.from(dom.root.querySelectorAll(`${within} [role="link"]`) as any[], (a) => a.textContent);
const link = (dom: Dom, text: string, within = '[role="article"]') => {
  const found = Array.from(dom.root.querySelectorAll(`${within} [role="link"]`) as any[]).find(
    (a) => a.textContent === text,
  );
  assert.ok(found, `no link "${text}" in ${within}`);
  return found;
};

async function choose(dom: Dom, query: string) {
  await typeInto(dom, field(dom), query);
  await pressEnter(dom, field(dom));
  await settle(8);
}
async function keyDown(dom: Dom, target: any, key: string, altKey = false) {
  await act(() => {
    const event = new dom.window.Event('keydown', { bubbles: true, cancelable: true });
    Object.assign(event, { key, altKey, ctrlKey: false, metaKey: false, shiftKey: false });
    target.dispatchEvent(event);
  });
  await settle(2);
}
async function sideButton(dom: Dom, button: number) {
  await act(() => {
    const event = new dom.window.Event('mouseup', { bubbles: true, cancelable: true });
    Object.assign(event, { button });
    dom.document.dispatchEvent(event);
  });
  await settle(2);
}

test('the English card: its forms, its senses three a part of speech and "More", its text as text', async (t) => {
  const [dom, requested] = await panel(t);
  await choose(dom, 'go');
  assert.equal(heading(dom), 'go');
  assert.equal(
    dom.root.querySelector('[data-word-forms]').textContent,
    'go \u2014 went, gone, going, goes',
  );
  assert.equal(
    dom.root.querySelector('[data-word-forms] span').getAttribute('title'),
    'past tense',
  );
  const section = card(dom).querySelector('[data-definitions]');
  // After the records.
  assert.equal(section.previousElementSibling.getAttribute('role'), 'list');
  const parts = () =>
    Array.from(section.querySelectorAll('.card-part') as any[], (part) => [
      part.querySelector('h4').textContent,
      part.querySelectorAll('li').length,
      part.querySelector('button')?.textContent ?? null,
    ]);
  assert.deepEqual(parts(), [
    ['verb', 3, 'More'],
    ['noun', 1, null],
  ]);
  const more = section.querySelector('button.card-more');
  assert.equal(more.getAttribute('aria-expanded'), 'false');
  assert.equal(more.getAttribute('aria-label'), 'More verb senses (2)');
  await click(dom, more);
  assert.deepEqual(parts(), [
    ['verb', 5, 'Fewer'],
    ['noun', 1, null],
  ]);
  assert.equal(more.getAttribute('aria-expanded'), 'true');
  // The synonyms leave out the key's own word; WordNet's markup stays text.
  assert.equal(section.querySelector('.card-sense-synonyms').textContent, 'Synonyms: travel, move');
  const noun = section.querySelectorAll('.card-part')[1].querySelector('li');
  assert.equal(
    noun.textContent,
    'a time for working <b>turn</b> & "more" \u201cit\'s my go <i>now</i>\u201d',
  );
  assert.equal(noun.querySelectorAll('b, i').length, 0);
  assert.ok(requested.includes('/definitions.json'));
});

test("links open cards in place, the other direction's too, and the way back and forward follows them", async (t) => {
  const [dom, requested] = await panel(t);
  await choose(dom, 'go');
  // The definitions' keys, not the card's own; the Karen meaning's record,
  // once the Karen file has come for the links.
  assert.deepEqual(links(dom, '[data-definitions]'), ['travel', 'mountain', 'travel']);
  assert.ok(requested.includes('/karentoenglish.json'));
  assert.deepEqual(links(dom, '[data-field="meaning"]'), ['လဲၤ']);

  await click(dom, link(dom, 'mountain', '[data-definitions]'));
  assert.equal(heading(dom), 'mountain');
  // "ကစၢၢ်, (n) ကစၢၢ်ထီ": the record, and a word that is none.
  assert.deepEqual(links(dom, '[data-field="meaning"]'), ['ကစၢၢ်']);
  await click(dom, link(dom, 'ကစၢၢ်', '[data-field="meaning"]'));
  assert.equal(heading(dom), 'ကစၢၢ်');
  // The Karen card's gloss: its keys are links, by the keyboard too.
  assert.deepEqual(links(dom, '[data-field="english"]'), ['mountain', 'hill']);
  await keyDown(dom, link(dom, 'hill', '[data-field="english"]'), 'Enter');
  assert.equal(heading(dom), 'hill');

  const history: string[] = [];
  for (const [how, by] of [
    ['Alt+Left', -1],
    ['Alt+Left', -1],
    ['back button', -1],
    ['Alt+Left', -1],
    ['Alt+Right', 1],
    ['forward button', 1],
  ] as const) {
    if (how.startsWith('Alt'))
      await keyDown(dom, field(dom), by < 0 ? 'ArrowLeft' : 'ArrowRight', true);
    else await sideButton(dom, by < 0 ? 3 : 4);
    history.push(heading(dom));
  }
  assert.deepEqual(history, ['ကစၢၢ်', 'mountain', 'go', 'go', 'mountain', 'ကစၢၢ်']);
  // The arrow alone is the field's.
  await keyDown(dom, field(dom), 'ArrowLeft');
  assert.equal(heading(dom), 'ကစၢၢ်');

  // A card chosen from the list drops the way forward.
  await choose(dom, 'travel');
  await keyDown(dom, field(dom), 'ArrowRight', true);
  assert.equal(heading(dom), 'travel');
  await keyDown(dom, field(dom), 'ArrowLeft', true);
  assert.equal(heading(dom), 'ကစၢၢ်');
});

test("the Karen view: a gloss's words open English cards in place; emptying the query forgets the way back", async (t) => {
  const [dom, requested] = await panel(t);
  await click(dom, dom.root.querySelector('button[role=switch]'));
  await settle(8);
  const before = requested.filter((path) => path === '/cenglishtokaren.json').length;
  // The empty query, Enter: the first record, with no query to load the English file.
  await pressEnter(dom, field(dom));
  await settle(8);
  assert.equal(heading(dom), 'ကစၢၢ်');
  assert.equal(requested.filter((path) => path === '/cenglishtokaren.json').length, before + 1);
  assert.deepEqual(links(dom, '[data-field="english"]'), ['mountain', 'hill']);
  await click(dom, link(dom, 'mountain', '[data-field="english"]'));
  await settle(8);
  assert.equal(heading(dom), 'mountain');
  assert.equal(dom.root.querySelector('button[role=switch]').getAttribute('aria-checked'), 'true');
  // The English card here has its definitions, and its Karen pieces lead back.
  assert.equal(card(dom).querySelectorAll('[data-definitions] li').length, 1);
  await click(dom, link(dom, 'ကစၢၢ်', '[data-field="meaning"]'));
  assert.equal(heading(dom), 'ကစၢၢ်');

  await typeInto(dom, field(dom), 'က');
  await typeInto(dom, field(dom), '');
  await settle(2);
  assert.equal(card(dom), null);
  await keyDown(dom, field(dom), 'ArrowLeft', true);
  assert.equal(card(dom), null);
});
