// The English-to-Karen view rendered into a linkedom document with a stand-in
// fetch and clipboard: loading, markup, interaction, copying and load failures.
import { test, type TestContext } from 'node:test';
import assert from 'node:assert/strict';
import { h } from 'preact';
import { renderToString } from 'preact-render-to-string';
import { EnglishToKarenView } from '../src/views/EnglishToKarenView';
import type { EnglishEntry } from '../src/lookup/records';
import {
  click,
  installDom,
  markup,
  mount,
  pressEnter,
  readList,
  settle,
  stubClipboard,
  stubFetch,
  texts,
  typeInto,
  type Dom,
} from './views_support';

const TITLE = 'A Printed Dictionary';
const record = (
  word: string,
  verb: string,
  meaning: string,
  pron: string,
  source: string,
): EnglishEntry => ({ word, verb, meaning, const: pron, source });

const records: EnglishEntry[] = [
  record('a ', 'art. ', 'တၢ  :  တ ', 'a ', TITLE),
  record('God ', 'n. ', 'ကစၢ်ယွၤ ', 'god ', TITLE),
  record('abbot ', 'n. ', 'စီၤသီဒိၣ် ', "ab'bot ", TITLE),
  record('light ', 'v .t. ', 'ဒွဲၣ်ထီၣ် ', 'light ', TITLE),
  record('to keep tab on ', '', 'ကွၢ်ထွဲ ', 'to keep tab on ', TITLE),
  record('abase ', 'v .t. ', 'မၤဆံးလီၤ ', "a-base' ", TITLE),
  record('god ', '(n)', 'ယွၤ', ' ', ''),
  record('light ', '(adj)', 'ဖှံ,ကပီၤ', ' ', ''),
];

const jsonAnswer =
  (body: string, status = 200) =>
  async () =>
    new Response(body, { status });

async function loaded(t: TestContext): Promise<Dom> {
  const dom = installDom();
  stubFetch(jsonAnswer(JSON.stringify(records)));
  t.after(() => mount(dom, null));
  await mount(dom, h(EnglishToKarenView, {}));
  await settle();
  return dom;
}

const field = (dom: Dom) => dom.root.querySelector('input');
const listed = (dom: Dom) => readList(dom, 'span.font-medium');
const heading = (dom: Dom) => dom.root.querySelector('h2')?.textContent ?? null;
const clearButton = (dom: Dom) => dom.root.querySelector('div.relative > button');
const item = (dom: Dom, word: string) =>
  Array.from(dom.root.querySelectorAll('ul > li') as any[]).find((li) => li.textContent === word);

test('the pre-rendered markup and the first render read Loading...', async (t) => {
  assert.equal(renderToString(h(EnglishToKarenView, {})), '<div>Loading...</div>');

  const dom = installDom();
  let answer!: (response: Response) => void;
  const requested = stubFetch(() => new Promise((resolve) => (answer = resolve)));
  t.after(() => mount(dom, null));
  await mount(dom, h(EnglishToKarenView, {}));
  assert.equal(dom.root.innerHTML, '<div>Loading...</div>');
  assert.deepEqual(requested, ['/cenglishtokaren.json']);

  answer(new Response(JSON.stringify(records)));
  await settle();
  assert.deepEqual(await listed(dom), [
    'a ',
    'abase ',
    'abbot ',
    'God ',
    'light ',
    'to keep tab on ',
  ]);
});

test('the card carries the markup the page relies on', async (t) => {
  const dom = await loaded(t);
  await typeInto(dom, field(dom), 'god');
  await pressEnter(dom, field(dom));
  assert.equal(
    markup(dom.root.firstChild),
    '<div class="container mx-auto shadow-2xl shadow-blue-200 rounded-2xl flex">' +
      '<div class="w-2/4 p-4 h-full"><div class="relative mb-4">' +
      '<input aria-autocomplete="list" aria-controls="lexivane-matches-P0-0" aria-expanded="true" class="p-4 border border-gray-300 rounded-full w-full" placeholder="Search..." role="combobox" type="text" value="god">' +
      '<button class="absolute right-3 top-1/2 transform -translate-y-1/2">X</button></div>' +
      '<div class="rounded-2xl"><ul aria-label="English words" class="bg-white border border-gray-300 rounded shadow-md max-h-[500px] overflow-y-auto" id="lexivane-matches-P0-0" role="listbox">' +
      '<li aria-posinset="1" aria-selected="false" aria-setsize="1" class="p-2 cursor-pointer hover:bg-gray-100" data-index="0" id="lexivane-matches-P0-0-0" role="option"><div class="flex justify-between"><span class="font-medium">God </span></div></li>' +
      '</ul></div></div>' +
      '<div class="container mx-auto p-2 rounded-2xl flex h-full w-full"><div class="w-2/3 pl-2 rounded-2xl">' +
      '<div class="mt-4 p-4 border border-gray-300 rounded shadow-md"><h2 class="text-xl font-semibold mb-2">god</h2><div>' +
      '<div class="mb-4"><p class="text-gray-600">n. </p>' +
      '<p class="text-lg my-2">ကစၢ်ယွၤ  <button aria-label="Copy Karen" class="ml-2 p-1 text-gray-500 rounded transition-colors duration-200">\u2398 </button></p>' +
      `<p class="text-sm text-gray-500">god </p><p class="text-gray-800 opacity-80 text-sm">${TITLE} </p></div>` +
      '<div class="mb-4"><p class="text-gray-600">(n)</p>' +
      '<p class="text-lg my-2">ယွၤ <button aria-label="Copy Karen" class="ml-2 p-1 text-gray-500 rounded transition-colors duration-200">\u2398 </button></p>' +
      '<p class="text-sm text-gray-500"> </p><p class="text-gray-800 opacity-80 text-sm"> </p></div>' +
      '</div></div></div></div></div>',
  );
});

test('typing, Enter, clicks and the clear button drive the list and the card', async (t) => {
  const dom = await loaded(t);
  assert.equal(clearButton(dom), null);

  await typeInto(dom, field(dom), 'AB');
  assert.equal(field(dom).value, 'ab');
  assert.deepEqual(await listed(dom), ['abase ', 'abbot ', 'to keep tab on ']);
  // A capital that leaves the query as it was still shows lower-cased.
  await typeInto(dom, field(dom), 'aB');
  assert.equal(field(dom).value, 'ab');
  await pressEnter(dom, field(dom));
  assert.equal(heading(dom), 'abase');

  await typeInto(dom, field(dom), 'ab ');
  assert.deepEqual(await listed(dom), ['to keep tab on ']);

  await typeInto(dom, field(dom), 'xyz');
  assert.deepEqual(await listed(dom), []);
  assert.notEqual(dom.root.querySelector('ul'), null);
  await pressEnter(dom, field(dom));
  assert.equal(heading(dom), 'abase', 'Enter on an empty list keeps the card');

  await click(dom, clearButton(dom));
  assert.equal(field(dom).value, '');
  assert.equal(clearButton(dom), null);
  assert.equal((await listed(dom)).length, 6);
  assert.equal(heading(dom), 'abase', 'clearing keeps the card');

  await click(dom, item(dom, 'light '));
  assert.equal(heading(dom), 'light');
  const blocks = dom.root.querySelectorAll('h2 + div > div.mb-4');
  assert.deepEqual(
    Array.from(blocks as any[], (block) => texts(block.querySelectorAll('p'))),
    [
      ['v .t. ', 'ဒွဲၣ်ထီၣ်  \u2398 ', 'light ', TITLE + ' '],
      ['(adj)', 'ဖှံ,ကပီၤ \u2398 ', ' ', ' '],
    ],
  );
});

test('copy buttons write the stored meaning; a refused write is ignored', async (t) => {
  const dom = await loaded(t);
  const written = stubClipboard();
  await typeInto(dom, field(dom), 'a');
  await pressEnter(dom, field(dom));
  assert.equal(heading(dom), 'a');
  await click(dom, dom.root.querySelector('p.text-lg > button'));
  assert.deepEqual(written, ['တၢ  :  တ ']);

  // A rejection left unhandled here would fail this test through the runner.
  const refused = stubClipboard(true);
  await click(dom, dom.root.querySelector('p.text-lg > button'));
  await settle(2);
  assert.deepEqual(refused, ['တၢ  :  တ ']);
});

test('a failed load shows its message and logs it', async (t) => {
  const syntaxMessage = (() => {
    try {
      JSON.parse('<!DOCTYPE html><html></html>');
    } catch (err) {
      return (err as Error).message;
    }
  })();
  const networkError = new TypeError('Load failed');
  const rows: [string, () => Promise<Response>, string][] = [
    ['status 404', jsonAnswer('[]', 404), 'Failed to fetch dictionary data'],
    ['status 500', jsonAnswer(JSON.stringify(records), 500), 'Failed to fetch dictionary data'],
    ['status 199 is no success', async () => fakeStatus(199), 'Failed to fetch dictionary data'],
    ['a body that is not JSON', jsonAnswer('<!DOCTYPE html><html></html>'), syntaxMessage!],
    ['no response', () => Promise.reject(networkError), 'Load failed'],
    [
      'a failure that is not an error object',
      () => Promise.reject('offline'),
      'Failed to load dictionary',
    ],
  ];
  for (const [situation, answer, message] of rows) {
    const dom = installDom();
    stubFetch(answer);
    const logged = t.mock.method(console, 'error', () => {});
    await mount(dom, h(EnglishToKarenView, {}));
    await settle();
    assert.equal(markup(dom.root.firstChild), `<div>Error: ${message}</div>`, situation);
    assert.equal(logged.mock.callCount(), 1, situation);
    const [label, failure] = logged.mock.calls[0].arguments;
    assert.equal(label, 'Error fetching data:', situation);
    if (situation === 'no response') assert.equal(failure, networkError);
    if (situation === 'a failure that is not an error object') assert.equal(failure, 'offline');
    logged.mock.restore();
    await mount(dom, null);
  }
});

// Response refuses statuses below 200, so a status like 199 needs a stand-in.
function fakeStatus(status: number): Response {
  return {
    ok: status >= 200 && status <= 299,
    status,
    json: async () => [],
  } as unknown as Response;
}
