// English-to-Karen lookups in the fixture program (tests/e2e/fixture-data):
// the order of the matched keys in the engine's collation, selection by Enter
// and click, the detail card's record blocks, the clear button, and the copy
// buttons as read back from the X clipboard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { FIXTURE_APP, Key, startDriver, newSession, readClipboard, sleep } from './harness.mjs';
import { FIXTURE_ENGLISH_LIST, fixtureList } from './fixture_keys.mjs';

const ALL = FIXTURE_ENGLISH_LIST;

let driver, session;
before(async () => {
  driver = await startDriver();
  session = await newSession(driver, FIXTURE_APP);
  await session.eventually(() => listed(), ALL);
});
after(async () => {
  await session?.close();
  await driver.stop();
});

const listed = () => session.shown('ul > li span.font-medium');
const card = () =>
  session.exec(() => {
    const box = document.querySelector('[role="article"]');
    if (!box) return null;
    return {
      heading: box.querySelector('h2').textContent,
      blocks: Array.from(box.querySelectorAll('[role="list"] > [role="listitem"]'), (b) =>
        Array.from(b.querySelectorAll('[data-field]'), (p) => p.textContent),
      ),
    };
  });
const clearButton = () =>
  session.exec(() => document.querySelector('div.relative > button')?.textContent ?? null);

// [typed, field shows]: the list shows the fixture's order for what the field shows.
const orders = [
  ['', ''],
  ['ab', 'ab'],
  ['AB', 'ab'],
  ['ab ', 'ab '],
  ['x', 'x'],
  ['honour', 'honour'],
  ['light', 'light'],
  ['god', 'god'],
  ['a', 'a'],
  ['non', 'non'],
  ['xyz', 'xyz'],
];

test('the list shows the exact key, then the keys beginning with the query, then the rest, each in collation order', async () => {
  for (const [typed, field] of orders) {
    const input = await session.setQuery(typed);
    await session.eventually(listed, fixtureList(field));
    assert.equal(
      await input.property('value'),
      field,
      `field after typing ${JSON.stringify(typed)}`,
    );
    assert.equal(
      await clearButton(),
      typed === '' ? null : 'X',
      `clear button after ${JSON.stringify(typed)}`,
    );
  }
  // Items show the stored word of the key's first record; the trailing space is in the text only.
  await session.setQuery('god');
  await session.eventually(() => session.texts('ul > li span.font-medium'), ['God ', 'demigod ']);
  // The empty list is still there as a bordered strip.
  await session.setQuery('xyz');
  assert.equal(
    await session.exec(() => getComputedStyle(document.querySelector('ul')).borderTopWidth),
    '1px',
  );
});

// [query, key Enter selects, record blocks shown: [verb, meaning + copy button, const, source + " "]]
const P = 'Fixture Printed Dictionary ';
const enters = [
  [
    '',
    '(a name) to conjure with',
    [['phr. ', 'fixture gloss conjure  ⎘ ', '(a name) to conjure with ', P]],
  ],
  ['ab', 'aback', [['adv . ', 'fixture gloss aback  ⎘ ', "a-back' ", P]]],
  [
    'god',
    'god',
    [
      ['n. ', 'fixture gloss God printed  ⎘ ', 'God ', P],
      ['(n)', 'fixture gloss God list ⎘ ', ' ', ' '],
    ],
  ],
  [
    'MARCH',
    'march',
    [
      ['v .i. ', 'fixture gloss march  ⎘ ', 'march ', P],
      ['(n)', 'fixture gloss March ⎘ ', ' ', ' '],
    ],
  ],
];

test('Enter selects the first listed key and the card shows every record filed under it, in file order', async () => {
  for (const [query, key, blocks] of enters) {
    const input = await session.setQuery(query);
    await sleep(100);
    await input.type(Key.ENTER);
    await session.eventually(card, { heading: key, blocks });
    assert.equal(await input.property('value'), query.toLowerCase(), 'the query stays as typed');
    assert.equal(
      await session.exec(() => document.activeElement === document.querySelector('input')),
      true,
    );
  }
});

test('Enter on an empty list selects nothing', async () => {
  await session.close();
  session = await newSession(driver, FIXTURE_APP);
  await session.eventually(listed, ALL);
  const input = await session.setQuery('xyz');
  await session.eventually(listed, []);
  await input.type(Key.ENTER);
  await sleep(300);
  assert.equal(await card(), null);
});

test('a click selects the key: light shows six record blocks whose labels follow the file', async () => {
  await session.setQuery('light');
  await session.eventually(listed, fixtureList('light'));
  await (await session.find('ul > li:first-child')).click();
  const shown = await session.eventually(
    async () => (await card())?.blocks.map((b) => b[0]),
    ['v .t. ', 'v .i. ', 'a. ', 'n. ', '', '(adj)'],
  );
  assert.equal(shown.length, 6);
  assert.equal((await card()).heading, 'light');
  await session.screenshot('selected-entry-light');
});

test('the card stays through a query that no longer matches it and through the clear button', async () => {
  await session.setQuery('abbot');
  await (await session.waitFind('ul > li')).click();
  await session.eventually(async () => (await card())?.heading, 'abbot');
  await session.setQuery('xyz');
  await session.eventually(listed, []);
  assert.equal((await card()).heading, 'abbot');
  await (await session.find('div.relative > button')).click();
  await session.eventually(listed, ALL);
  assert.equal(await (await session.find('input')).property('value'), '');
  assert.equal((await card()).heading, 'abbot');
  assert.equal(await clearButton(), null);
});

// [query, block, what the meaning's copy button puts on the clipboard]
const copies = [
  ['a', 0, 'တၢ  :  တ '],
  ['a', 1, 'တ (မံၤ , ခါ)'],
  ['zoo', 0, 'fixture gloss zoo line one\nline two  '],
];

test('copy buttons put the stored meaning on the clipboard exactly, trailing spaces and line breaks included', async () => {
  for (const [query, block, text] of copies) {
    const input = await session.setQuery(query);
    await sleep(100);
    await input.type(Key.ENTER);
    await session.eventually(async () => (await card())?.heading, query);
    const buttons = await session.findAll('[role="listitem"] [data-field="meaning"] > button');
    await buttons[block].click();
    await session.eventually(readClipboard, text);
  }
});

test("a Karen meaning's Latin reading sits under it, the record's fields unchanged; a meaning it cannot read has none", async () => {
  const readings = () =>
    session.exec(() =>
      Array.from(document.querySelectorAll('[role="article"] [role="listitem"]'), (record) => {
        const reading = record.querySelector('[data-karen-reading]');
        const meaning = record.querySelector('[data-field="meaning"]');
        return (
          reading && {
            text: reading.textContent,
            afterMeaning: reading.previousElementSibling === meaning,
            legend: reading.title,
          }
        );
      }),
    );
  const input = await session.setQuery('a');
  await input.type(Key.ENTER);
  await session.eventually(async () => (await card())?.heading, 'a');
  const legend = 'Tone numbers: 1 ၢ်, 2 ာ်, 3 ၣ်, 4 ၤ, 5 း; no number, no tone mark.';
  assert.deepEqual(await readings(), [
    { text: 'tuh : tah', afterMeaning: true, legend },
    { text: 'tah (mee4 , khah)', afterMeaning: true, legend },
  ]);

  await session.setQuery('light');
  await input.type(Key.ENTER);
  await session.eventually(async () => (await card())?.heading, 'light');
  const light = await readings();
  assert.equal(light.length, 6);
  assert.deepEqual(
    light.filter((reading) => reading !== null).map((reading) => reading.text),
    ['hphgee,kah-paw4, (v) dweh3-htaw3,mah4-keh4-htaw3, (n) tah1-kah-paw4'],
  );
});
