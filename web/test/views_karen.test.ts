// The Karen-to-English view rendered into a linkedom document with a stand-in
// fetch and clipboard: mount, markup, selection rules, copying and silent failure.
import { test, type TestContext } from 'node:test';
import assert from 'node:assert/strict';
import { h } from 'preact';
import { renderToString } from 'preact-render-to-string';
import { act } from 'preact/test-utils';
import { KarenToEnglishView } from '../src/views/KarenToEnglishView';
import type { KarenEntry } from '../src/lookup/records';
import {
  click,
  installDom,
  classesOf,
  markup,
  mount,
  pressEnter,
  readCard,
  readList,
  settle,
  stubClipboard,
  stubFetch,
  typeInto,
  type Dom,
} from './views_support';

const entries: KarenEntry[] = [
  { karen: 'က', english: 'will; to do something in the future. e.g. I will go tomorrow' },
  { karen: 'ကွဲၤလ့လိၤအဒံး ', english: 'to signal; gives signals to\nothers' },
  { karen: 'ပစိၤ', english: 'a mosquito; a biting insect that can transmit malaria' },
  { karen: 'ပစိၤ', english: 'mist; damp air that is difficult to see through' },
  { karen: 'ဒံး ', english: 'first' },
  { karen: 'sugar-cane; a kind of plant', english: '' },
];

const field = (dom: Dom) => dom.root.querySelector('input');
const listed = (dom: Dom) => readList(dom);
const heading = (dom: Dom) => readCard(dom)?.heading ?? null;
const gloss = (dom: Dom) => readCard(dom)?.records[0].english ?? null;
const clearButton = (dom: Dom) =>
  dom.root.querySelector('div.relative > button:not(.karen-keys-toggle)');

async function loaded(t: TestContext): Promise<Dom> {
  const dom = installDom();
  stubFetch(async () => new Response(JSON.stringify(entries)));
  t.after(() => mount(dom, null));
  await mount(dom, h(KarenToEnglishView, {}));
  await settle();
  return dom;
}

test('nothing is pre-rendered; once attached the card waits with an empty list, and early typing filters the data', async (t) => {
  assert.equal(renderToString(h(KarenToEnglishView, {})), '');

  const dom = installDom();
  let answer!: (response: Response) => void;
  const requested = stubFetch(() => new Promise((resolve) => (answer = resolve)));
  t.after(() => mount(dom, null));
  await mount(dom, h(KarenToEnglishView, {}));
  assert.deepEqual(requested, ['/karentoenglish.json']);
  // The one addition to the card: the closed Karen keys toggle after the field.
  const toggle = dom.root.querySelector('div.relative > input + button');
  assert.deepEqual(
    Object.fromEntries(Array.from(toggle.attributes as any[], (a) => [a.name, a.value])),
    {
      type: 'button',
      class: 'karen-keys-toggle',
      'aria-label': 'Karen keys',
      'data-tooltip': 'Karen keys',
      'data-tooltip-side': 'above',
      'aria-expanded': 'false',
    },
  );
  assert.equal(toggle.querySelector('svg').getAttribute('aria-hidden'), 'true');
  toggle.remove();
  assert.equal(
    markup(dom.root.firstChild),
    '<div class="container mx-auto shadow-2xl shadow-blue-200 rounded-2xl flex">' +
      '<div class="w-2/4 p-4 h-full"><div class="relative mb-4">' +
      '<input aria-autocomplete="list" aria-controls="lexivane-matches-P0-0" aria-expanded="true" class="p-4 border border-gray-300 rounded-full w-full shadow-sm focus:outline-none focus:ring-2 focus:ring-blue-500" placeholder="ကွၢ်ချု..." role="combobox" type="text">' +
      '</div><div class="rounded-2xl"><ul aria-label="Karen words" class="bg-white border border-gray-300 rounded shadow-md max-h-[500px] overflow-y-auto" id="lexivane-matches-P0-0" role="listbox"></ul></div>' +
      // The hints' live region, empty while there is nothing to say.
      '<div aria-live="polite"></div></div>' +
      '<div class="container mx-auto p-2 rounded-2xl flex h-full w-full"><div class="w-2/3 pl-2 rounded-2xl"></div></div></div>',
  );

  await typeInto(dom, field(dom), 'SUGAR');
  assert.equal(field(dom).value, 'SUGAR');
  answer(new Response(JSON.stringify(entries)));
  await settle();
  assert.deepEqual(await listed(dom), ['sugar-cane; a kind of plant']);
  await pressEnter(dom, field(dom));
  // The empty gloss still shows its paragraph and copy button.
  assert.deepEqual(readCard(dom), {
    heading: 'sugar-cane; a kind of plant \u2398 ',
    records: [{ english: ' \u2398 ' }],
  });
  const card = dom.root.querySelector('[role="article"]');
  const copyButtons = card.querySelectorAll('button');
  assert.deepEqual(
    Array.from(copyButtons as any[], (b) => b.getAttribute('aria-label')),
    ['Copy Karen', 'Copy English'],
  );
  assert.deepEqual(
    classesOf({
      'detail box': card.parentElement,
      'detail card': card,
      heading: card.querySelector('h2'),
      record: card.querySelector('[role="listitem"]'),
      gloss: card.querySelector('[data-field="english"]'),
      'copy button': copyButtons[1],
    }),
    {
      'detail box': 'w-2/3 pl-2 rounded-2xl',
      'detail card': 'mt-4 p-4 border border-gray-300 rounded shadow-md',
      heading: 'text-xl font-semibold mb-2',
      record: 'mb-4',
      gloss: null,
      'copy button': 'ml-2 p-1 text-gray-500 rounded transition-colors duration-200',
    },
  );
  assert.equal(copyButtons[0].getAttribute('class'), copyButtons[1].getAttribute('class'));
});

test('records are listed in file order, duplicates as separate items', async (t) => {
  const dom = await loaded(t);
  assert.deepEqual(
    await listed(dom),
    entries.map((e) => e.karen),
  );
  await typeInto(dom, field(dom), 'ဒံး ');
  assert.deepEqual(await listed(dom), ['ကွဲၤလ့လိၤအဒံး ', 'ဒံး ']);
  await typeInto(dom, field(dom), 'ပစိၤ');
  assert.deepEqual(await listed(dom), ['ပစိၤ', 'ပစိၤ']);
  await click(dom, dom.root.querySelectorAll('ul > li')[1]);
  assert.equal(gloss(dom), 'mist; damp air that is difficult to see through \u2398 ');
  await typeInto(dom, field(dom), 'x');
  assert.deepEqual(await listed(dom), []);
  assert.notEqual(clearButton(dom), null);
});

// The title of each rendered row, by its place in the list.
const titles = (dom: Dom) =>
  Object.fromEntries(
    Array.from(dom.root.querySelectorAll('ul > li') as any[], (li) => [
      Number(li.getAttribute('aria-posinset')),
      li.getAttribute('title'),
    ]),
  );

test('rows that read the same carry the head of their gloss as their tooltip, other rows none', async (t) => {
  const dom = await loaded(t);
  assert.deepEqual(titles(dom), {
    1: null,
    2: null,
    3: 'a mosquito',
    4: 'mist',
    5: null,
    6: null,
  });
  await typeInto(dom, field(dom), 'ပစိၤ');
  assert.deepEqual(titles(dom), { 1: 'a mosquito', 2: 'mist' });
  assert.deepEqual(await listed(dom), ['ပစိၤ', 'ပစိၤ']);

  // At the end of a list of 15,000, reached by scrolling.
  const many: KarenEntry[] = Array.from({ length: 14_998 }, (_, i) => ({
    karen: `test record ${i}`,
    english: 'test record',
  }));
  many.push(entries[2], entries[3]);
  const big = installDom();
  stubFetch(async () => new Response(JSON.stringify(many)));
  t.after(() => mount(big, null));
  await mount(big, h(KarenToEnglishView, {}));
  await settle();
  const list = big.root.querySelector('ul');
  await act(() => {
    list.scrollTop = 15_000 * 40;
    list.dispatchEvent(new big.window.Event('scroll'));
  });
  const shown = titles(big);
  assert.equal(shown[14_999], 'a mosquito');
  assert.equal(shown[15_000], 'mist');
  assert.equal(shown[14_998], null);
});

test('emptying the query drops the selection; other edits keep it', async (t) => {
  const dom = await loaded(t);
  const steps: [string, (dom: Dom) => Promise<void>, string | null][] = [
    [
      'Enter with the empty query selects the first record',
      (d) => pressEnter(d, field(d)),
      'က \u2398 ',
    ],
    ['typing a character keeps it', (d) => typeInto(d, field(d), 'ပ'), 'က \u2398 '],
    ['another edit with text keeps it', (d) => typeInto(d, field(d), 'ပစ'), 'က \u2398 '],
    ['Enter selects the first match', (d) => pressEnter(d, field(d)), 'ပစိၤ \u2398 '],
    ['deleting down to one character keeps it', (d) => typeInto(d, field(d), 'ပ'), 'ပစိၤ \u2398 '],
    ['deleting the last character drops it', (d) => typeInto(d, field(d), ''), null],
    ['a click selects', (d) => click(d, d.root.querySelectorAll('ul > li')[4]), 'ဒံး  \u2398 '],
    ['typing after a click keeps it', (d) => typeInto(d, field(d), 'zz'), 'ဒံး  \u2398 '],
    ['Enter with no match does nothing', (d) => pressEnter(d, field(d)), 'ဒံး  \u2398 '],
    ['the clear button drops it', (d) => click(d, clearButton(d)), null],
  ];
  for (const [step, act, expected] of steps) {
    await act(dom);
    assert.equal(heading(dom), expected, step);
  }
  assert.equal(field(dom).value, '');
  assert.equal(clearButton(dom), null);
  assert.equal((await listed(dom)).length, entries.length);
});

test('copy buttons write karen and english exactly as stored', async (t) => {
  const dom = await loaded(t);
  const written = stubClipboard();
  await click(dom, dom.root.querySelectorAll('ul > li')[1]);
  await click(dom, dom.root.querySelector('[role="article"] button[aria-label="Copy Karen"]'));
  await click(dom, dom.root.querySelector('[role="article"] button[aria-label="Copy English"]'));
  assert.deepEqual(written, ['ကွဲၤလ့လိၤအဒံး ', 'to signal; gives signals to\nothers']);
});

test('a failed load shows nothing and is left to the engine to report', async (t) => {
  // Stand in for the engine's report of an unhandled rejection; the test
  // runner's own listener would count it as a failure of this test.
  const unhandled: unknown[] = [];
  const runnerListeners = process.listeners('unhandledRejection');
  process.removeAllListeners('unhandledRejection');
  process.on('unhandledRejection', (reason) => unhandled.push(reason));
  t.after(() => {
    process.removeAllListeners('unhandledRejection');
    for (const listener of runnerListeners) process.on('unhandledRejection', listener);
  });
  const logged = t.mock.method(console, 'error', () => {});

  const dom = installDom();
  stubFetch(async () => new Response('<!DOCTYPE html><html></html>', { status: 200 }));
  t.after(() => mount(dom, null));
  await mount(dom, h(KarenToEnglishView, {}));
  await settle();
  assert.deepEqual(await listed(dom), []);
  assert.equal(dom.root.querySelector('ul').nextSibling, null);
  assert.doesNotMatch(dom.root.textContent, /Error|Loading/);
  await pressEnter(dom, field(dom));
  assert.equal(heading(dom), null);
  assert.equal(logged.mock.callCount(), 0);
  assert.equal(unhandled.length, 1);
  assert.ok(unhandled[0] instanceof SyntaxError);
});
