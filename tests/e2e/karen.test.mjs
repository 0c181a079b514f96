// Karen-to-English lookups in the fixture program (tests/e2e/fixture-data):
// substring matches in file order with duplicates kept as separate items,
// Latin text matched in any case, the selection rules of the Karen view and
// its two copy buttons as read back from the X clipboard.
import { test, before, after, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { FIXTURE_APP, Key, startDriver, newSession, readClipboard, sleep } from './harness.mjs';

// The fixture's karen values in file order.
const KAREN = [
  'က',
  'ကစၢၢ်',
  'ကစၢၢ်ကဆူး',
  'ကစၢၢ်ဒ့စ့ၤ',
  'ကစၢၢ်ပျိၢ်ခိၣ်',
  'ကစၢၢ်မ့ၣ်အူ',
  'ကွဲၤလ့လိၤအဒံး ',
  'ခဲ',
  'sugar-cane; a kind of plant (test record)',
  'ဆါဒံး ထီ',
  'ဒံးဘၣ်',
  'ညါဒံး ',
  'ဒံး ',
  'ဒံး ',
  'ပစိၤ',
  'ပစိၤ',
  'တၢ်အီၣ်ဆၣ်ကျီး',
  'တၢ်အီၣ်ဆၣ်ကျီး',
  'လၢ\nထီ',
];

let driver, session;
before(async () => {
  driver = await startDriver();
});
after(async () => {
  await driver.stop();
});
beforeEach(async () => {
  session = await newSession(driver, FIXTURE_APP);
  await (await session.waitFind('button[role=switch]')).click();
  await session.eventually(listed, KAREN);
});
afterEach(async () => {
  await session.close();
});

const listed = () => session.texts('ul > li');
const card = () =>
  session.exec(() => {
    const box = document.querySelector('[role="article"]');
    return (
      box && {
        heading: box.querySelector('h2').textContent,
        gloss: box.querySelector('[data-field="english"]').textContent,
      }
    );
  });

// [typed, items in order]
const matches = [
  ['ကစၢၢ်', ['ကစၢၢ်', 'ကစၢၢ်ကဆူး', 'ကစၢၢ်ဒ့စ့ၤ', 'ကစၢၢ်ပျိၢ်ခိၣ်', 'ကစၢၢ်မ့ၣ်အူ']],
  ['ဒံး', ['ကွဲၤလ့လိၤအဒံး ', 'ဆါဒံး ထီ', 'ဒံးဘၣ်', 'ညါဒံး ', 'ဒံး ', 'ဒံး ']],
  ['ဒံး ', ['ကွဲၤလ့လိၤအဒံး ', 'ဆါဒံး ထီ', 'ညါဒံး ', 'ဒံး ', 'ဒံး ']],
  ['ပစိၤ', ['ပစိၤ', 'ပစိၤ']],
  ['တၢ်အီၣ်ဆၣ်ကျီး', ['တၢ်အီၣ်ဆၣ်ကျီး', 'တၢ်အီၣ်ဆၣ်ကျီး']],
  ['sugar', ['sugar-cane; a kind of plant (test record)']],
  ['SUGAR', ['sugar-cane; a kind of plant (test record)']],
  ['x', []],
];

test('the list keeps file order and every matching record, with no precedence for an exact match', async () => {
  for (const [typed, items] of matches) {
    const input = await session.setQuery(typed);
    await session.eventually(listed, items);
    assert.equal(await input.property('value'), typed, 'the field shows the query as typed');
    assert.equal(
      await session.exec(() => document.querySelector('div.relative > button')?.textContent),
      'X',
    );
  }
  // A line break inside a karen value reads as a space.
  await session.setQuery('ထီ');
  await session.eventually(() => session.shown('ul > li'), ['ဆါဒံး ထီ', 'လၢ ထီ']);
});

test('a spelling that shows the same finds the stored record, listed and opened as stored', async () => {
  // Signs typed in another order. ၢ once is not ၢ twice: ကစၢ် (lord) finds
  // none of the records of ကစၢၢ် (mountain), the vowel ၢ with the tone ၢ်.
  const spellings = [
    ['ကစၢ်', []],
    ['ကဲွၤ', ['ကွဲၤလ့လိၤအဒံး ']],
    ['ကစၢၢ်ပိျၢ်', ['ကစၢၢ်ပျိၢ်ခိၣ်']],
  ];
  for (const [typed, items] of spellings) {
    const input = await session.setQuery(typed);
    await session.eventually(listed, items);
    assert.equal(await input.property('value'), typed, 'the field shows the query as typed');
  }
  await (await session.find('input')).type(Key.ENTER);
  await session.eventually(card, { heading: 'ကစၢၢ်ပျိၢ်ခိၣ် ⎘ ', gloss: 'fixture gloss four ⎘ ' });
});

test('Enter and clicks select single records: duplicates are separate, the sugar-cane record has an empty gloss', async () => {
  const input = await session.setQuery('');
  await input.type(Key.ENTER);
  await session.eventually(card, {
    heading: 'က ⎘ ',
    gloss: 'will; to do something in the future. e.g. I will go tomorrow ⎘ ',
  });

  await session.setQuery('ကစၢၢ်');
  await input.type(Key.ENTER);
  await session.eventually(card, { heading: 'ကစၢၢ် ⎘ ', gloss: 'a mountain; a very high hill ⎘ ' });

  await session.setQuery('ပစိၤ');
  await session.eventually(listed, ['ပစိၤ', 'ပစိၤ']);
  const items = await session.findAll('ul > li');
  await items[1].click();
  await session.eventually(card, {
    heading: 'ပစိၤ ⎘ ',
    gloss: 'mist; damp air that is difficult to see through ⎘ ',
  });
  await items[0].click();
  await session.eventually(card, {
    heading: 'ပစိၤ ⎘ ',
    gloss: 'a mosquito; a biting insect that can transmit malaria ⎘ ',
  });

  await session.setQuery('Sugar');
  await session.eventually(listed, ['sugar-cane; a kind of plant (test record)']);
  await (await session.find('ul > li')).click();
  await session.eventually(card, {
    heading: 'sugar-cane; a kind of plant (test record) ⎘ ',
    gloss: ' ⎘ ',
  });
  assert.equal((await session.findAll('[data-field="english"] > button')).length, 1);
});

test('emptying the query removes the selection; edits that leave text keep it', async () => {
  // Deleting character by character: the card goes only when the field is empty.
  const input = await session.setQuery('ကစ');
  await input.type(Key.ENTER);
  await session.eventually(async () => (await card())?.heading, 'ကစၢၢ် ⎘ ');
  await input.type(Key.BACKSPACE);
  await sleep(200);
  assert.equal(await input.property('value'), 'က');
  assert.equal((await card())?.heading, 'ကစၢၢ် ⎘ ');
  await input.type(Key.BACKSPACE);
  await session.eventually(card, null);

  // Enter on the empty query selects the first record; typing keeps it, deleting removes it.
  await input.type(Key.ENTER);
  await session.eventually(async () => (await card())?.heading, 'က ⎘ ');
  await input.type('x');
  await session.eventually(listed, []);
  assert.equal((await card())?.heading, 'က ⎘ ');
  await input.type(Key.BACKSPACE);
  await session.eventually(card, null);

  // The clear button removes it too.
  await session.setQuery('ပစိၤ');
  await input.type(Key.ENTER);
  await session.eventually(async () => (await card())?.heading, 'ပစိၤ ⎘ ');
  await (await session.find('div.relative > button')).click();
  await session.eventually(card, null);
  await session.eventually(listed, KAREN);
  assert.equal(await input.property('value'), '');
});

test('the copy buttons put the stored karen and english on the clipboard exactly', async () => {
  const input = await session.setQuery('ကွဲၤ');
  await input.type(Key.ENTER);
  await session.eventually(async () => (await card())?.heading, 'ကွဲၤလ့လိၤအဒံး  ⎘ ');
  // The card shows the line break in the gloss as a space.
  assert.match(
    await (await session.find('[data-field="english"]')).text(),
    /signals to the other side/,
  );
  await (await session.find('[role="article"] button[aria-label="Copy Karen"]')).click();
  await session.eventually(readClipboard, 'ကွဲၤလ့လိၤအဒံး ');
  await (await session.find('[role="article"] button[aria-label="Copy English"]')).click();
  await session.eventually(readClipboard, 'fixture gloss: a sign that signals to\nthe other side ');
});

test("the card's Latin reading and IPA sit under the heading, with the tone legend; unreadable text has none", async () => {
  const reading = () =>
    session.exec(() => {
      const box = document.querySelector('[role="article"]');
      const line = box?.querySelector('[data-karen-reading]');
      if (!line) return null;
      const heading = box.querySelector('h2');
      const gloss = box.querySelector('[data-field="english"]');
      const legend = box.querySelector('button.karen-reading-help');
      return {
        text: line.textContent,
        latin: line.querySelector('.karen-reading-latin').textContent,
        ipa: line.querySelector('.karen-reading-ipa').textContent,
        between:
          !!(heading.compareDocumentPosition(line) & Node.DOCUMENT_POSITION_FOLLOWING) &&
          !!(line.compareDocumentPosition(gloss) & Node.DOCUMENT_POSITION_FOLLOWING),
        // The tone numbers leave the line one line high.
        oneLine:
          Math.abs(
            line.getBoundingClientRect().height - parseFloat(getComputedStyle(line).lineHeight),
          ) < 1,
        legend: legend && {
          text: legend.textContent,
          expanded: legend.getAttribute('aria-expanded'),
          shows: document.getElementById(legend.getAttribute('aria-controls'))?.innerText ?? null,
        },
      };
    });
  const open = async (typed, heading) => {
    const input = await session.setQuery(typed);
    await input.type(Key.ENTER);
    await session.eventually(async () => (await card())?.heading, heading);
  };

  await open('ကစၢၢ်', 'ကစၢၢ် ⎘ ');
  assert.deepEqual(await reading(), {
    text: 'kah-suh1 /ka.sɤ/',
    latin: 'kah-suh1',
    ipa: '/ka.sɤ/',
    between: true,
    oneLine: true,
    legend: { text: 'Tone numbers', expanded: 'false', shows: null },
  });
  await (await session.find('[role="article"] button.karen-reading-help')).click();
  await session.eventually(async () => (await reading()).legend, {
    text: 'Tone numbers',
    expanded: 'true',
    shows:
      'Each number names the tone mark of its syllable: 1 ၢ်, 2 ာ်, 3 ၣ်, 4 ၤ, 5 း. A syllable without a number has no tone mark.',
  });

  // Several words with a trailing space, and a line break read as a space.
  await open('ကွဲၤ', 'ကွဲၤလ့လိၤအဒံး  ⎘ ');
  assert.equal((await reading()).text, 'kweh4-lay-loh4-ah-dee5 /kwæ.le.lo.ʔa.di/');
  // No tone mark, no legend.
  await open('လၢ', 'လၢ\nထီ ⎘ ');
  const { text, legend } = await reading();
  assert.deepEqual({ text, legend }, { text: 'luh htaw /lɤ tʰɔ/', legend: null });

  await open('sugar', 'sugar-cane; a kind of plant (test record) ⎘ ');
  assert.equal(await reading(), null);
});
