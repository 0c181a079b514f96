// Data made by `npm run import` from the importer's fixtures (a CSV export,
// a TSV export and a wiktextract extract, web/test/fixtures/import), packed
// into the program and looked up as a user would: an English query shows the
// imported Karen glosses with their sources, a Karen query the English gloss.
import { test, before, after } from 'node:test';
import { IMPORTED_APP, Key, startDriver, newSession } from './harness.mjs';

const WIKTIONARY = 'Wiktionary, CC BY-SA 4.0';

let driver, session;
before(async () => {
  driver = await startDriver();
  session = await newSession(driver, IMPORTED_APP);
});
after(async () => {
  await session?.close();
  await driver.stop();
});

// Two frames, so that the screenshot shows what the DOM already holds.
const painted = () =>
  session.exec(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
const listed = () => session.shown('ul > li');
const englishCard = () =>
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
const karenCard = () =>
  session.exec(() => {
    const box = document.querySelector('[role="article"]');
    return (
      box && {
        heading: box.querySelector('h2').textContent,
        gloss: box.querySelector('[data-field="english"]').innerText,
      }
    );
  });

test('English queries show the imported Karen glosses and their sources', async () => {
  await session.waitFind('ul > li');
  // [query, listed, record blocks: verb, meaning + copy button, const, source + " "]
  const lookups = [
    ['eat', ['eat'], [['(v)', 'အီၣ် ⎘ ', '', `${WIKTIONARY} `]]],
    ['abbot', ['abbot'], [['(n)', 'စီၤသီဒိၣ် ,\r\nသီခါဒိၣ် ⎘ ', "ab'bot", 'The "Sample" Word List ']]],
    ['light', ['light'], [['(adj)', 'ဖှံ,ကပီၤ, (v) ဒွဲၣ်ထီၣ်,မၤကဲၤထီၣ်, (n) တၢ်ကပီၤ ⎘ ', '', ' ']]],
    ['mosquito', ['mosquito'], [['(n)', 'ပစိၤ ⎘ ', '', `${WIKTIONARY} `]]],
  ];
  for (const [query, list, blocks] of lookups) {
    const input = await session.setQuery(query);
    await session.eventually(() => session.shown('ul > li span.font-medium'), list);
    await input.type(Key.ENTER);
    await session.eventually(englishCard, { heading: query, blocks });
  }
  await painted();
  await session.screenshot('imported-english-mosquito');
});

test("Karen queries show the imported English glosses, the spreadsheet's and Wiktionary's", async () => {
  await (await session.find('button[role=switch]')).click();
  const input = await session.waitFind("input[placeholder='ကွၢ်ချု...']");
  // The Karen records grouped by initial consonant: the TSV's before the extract's within a group.
  await session.eventually(listed, [
    'ကစၢၢ်',
    'က',
    'ကစၢၢ်',
    'က',
    'ခဲ',
    'ပစိၤ',
    'ပစိၤ',
    'ပစိၤ',
    'အီၣ်',
    'latin',
    '\u103eပစိၤ',
  ]);

  await session.setQuery('ကစၢၢ်');
  await session.eventually(listed, ['ကစၢၢ်', 'ကစၢၢ်']);
  await input.type(Key.ENTER);
  await session.eventually(karenCard, {
    heading: 'ကစၢၢ် ⎘ ',
    gloss: 'a mountain; a very high hill ⎘',
  });
  await (await session.find('ul > li:nth-child(2)')).click();
  await session.eventually(karenCard, {
    heading: 'ကစၢၢ် ⎘ ',
    gloss: '1. mountain 2. a very high hill; a peak ⎘',
  });

  await session.setQuery('အီၣ်');
  await session.eventually(listed, ['အီၣ်']);
  await input.type(Key.ENTER);
  await session.eventually(karenCard, { heading: 'အီၣ် ⎘ ', gloss: '(transitive) to eat ⎘' });
  await painted();
  await session.screenshot('imported-karen-eat');
});
