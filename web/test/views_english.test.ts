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
const heading = (dom: Dom) => readCard(dom)?.heading ?? null;
const clearButton = (dom: Dom) => dom.root.querySelector('div.relative > button');
const copyButton = (dom: Dom) =>
  dom.root.querySelector('[role="listitem"] [data-field="meaning"] > button');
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

test('the card shows every record of the key in file order, its parts in the look the page relies on', async (t) => {
  const dom = await loaded(t);
  await typeInto(dom, field(dom), 'god');
  await pressEnter(dom, field(dom));
  assert.deepEqual(readCard(dom), {
    heading: 'god',
    records: [
      { verb: 'n. ', meaning: 'ကစၢ်ယွၤ  \u2398 ', const: 'god ', source: TITLE + ' ' },
      { verb: '(n)', meaning: 'ယွၤ \u2398 ', const: ' ', source: ' ' },
    ],
  });

  const input = field(dom);
  const list = dom.root.querySelector('[role="listbox"]');
  const card = dom.root.querySelector('[role="article"]');
  const record = card.querySelector('[role="listitem"]');
  assert.deepEqual(
    classesOf({
      card: input.parentElement.parentElement.parentElement,
      'search column': input.parentElement.parentElement,
      'field box': input.parentElement,
      field: input,
      'clear button': clearButton(dom),
      'list box': list.parentElement,
      list,
      item: list.querySelector('[role="option"]'),
      'detail column': card.parentElement.parentElement,
      'detail box': card.parentElement,
      'detail card': card,
      heading: card.querySelector('h2'),
      records: card.querySelector('[role="list"]'),
      record,
      verb: record.querySelector('[data-field="verb"]'),
      meaning: record.querySelector('[data-field="meaning"]'),
      'copy button': record.querySelector('[data-field="meaning"] > button'),
      const: record.querySelector('[data-field="const"]'),
      source: record.querySelector('[data-field="source"]'),
    }),
    {
      card: 'container mx-auto shadow-2xl shadow-blue-200 rounded-2xl flex',
      'search column': 'w-2/4 p-4 h-full',
      'field box': 'relative mb-4',
      field: 'p-4 border border-gray-300 rounded-full w-full',
      'clear button': 'absolute right-3 top-1/2 transform -translate-y-1/2',
      'list box': 'rounded-2xl',
      list: 'bg-white border border-gray-300 rounded shadow-md max-h-[500px] overflow-y-auto',
      item: 'p-2 cursor-pointer hover:bg-gray-100',
      'detail column': 'container mx-auto p-2 rounded-2xl flex h-full w-full',
      'detail box': 'w-2/3 pl-2 rounded-2xl',
      'detail card': 'mt-4 p-4 border border-gray-300 rounded shadow-md',
      heading: 'text-xl font-semibold mb-2',
      records: null,
      record: 'mb-4',
      verb: 'text-gray-600',
      meaning: 'text-lg my-2',
      'copy button': 'ml-2 p-1 text-gray-500 rounded transition-colors duration-200',
      const: 'text-sm text-gray-500',
      source: 'text-gray-800 opacity-80 text-sm',
    },
  );
  assert.equal(
    record.querySelector('[data-field="meaning"] > button').getAttribute('aria-label'),
    'Copy Karen',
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
  assert.deepEqual(readCard(dom), {
    heading: 'light',
    records: [
      { verb: 'v .t. ', meaning: 'ဒွဲၣ်ထီၣ်  \u2398 ', const: 'light ', source: TITLE + ' ' },
      { verb: '(adj)', meaning: 'ဖှံ,ကပီၤ \u2398 ', const: ' ', source: ' ' },
    ],
  });
});

test('copy buttons write the stored meaning; a refused write is ignored', async (t) => {
  const dom = await loaded(t);
  const written = stubClipboard();
  await typeInto(dom, field(dom), 'a');
  await pressEnter(dom, field(dom));
  assert.equal(heading(dom), 'a');
  await click(dom, copyButton(dom));
  assert.deepEqual(written, ['တၢ  :  တ ']);

  // A rejection left unhandled here would fail this test through the runner.
  const refused = stubClipboard(true);
  await click(dom, copyButton(dom));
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
