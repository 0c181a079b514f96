// What leads where in a card's text: the English words and phrases that open
// a key (exact, as a headword of a key with notes or alternatives, as a form
// or possessive), never the card's own key nor the commonest words of
// grammar; the Karen pieces of a meaning that are records, in the matching
// form; the way back and forward through the cards a view has shown.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  emptyHistory,
  moveInHistory,
  openCard,
  shownCard,
  type CardHistory,
  type CardOpening,
} from '../src/lookup/card_history';
import {
  englishKeys,
  karenRecords,
  linkEnglish,
  linkKaren,
  type LinkedPiece,
} from '../src/lookup/card_links';
import { prepareKarenSearch } from '../src/lookup/karen_match';
import type { EnglishEntry, KarenEntry } from '../src/lookup/records';
import { buildWordIndex } from '../src/lookup/word_index';

const english = (word: string): EnglishEntry => ({
  word: `${word} `,
  verb: '',
  meaning: 'က',
  const: ' ',
  source: '',
});
const index = buildWordIndex(
  [
    'a',
    'the',
    'hill',
    'high',
    'mountain',
    'insect',
    'go',
    'water',
    'water table',
    'a bone to pick',
    'close [s]',
    'close [z]',
    'honor / honour',
    'cat',
    'God',
    'sugar-cane',
  ].map(english),
);
const keys = englishKeys(index, { insects: '0\tinsect', went: '1*\tgo', gone: '2*\tgoes nowhere' });

// The pieces as text, each link as [text → key].
const shown = (pieces: LinkedPiece[]) =>
  pieces
    .map((p) =>
      typeof p === 'string'
        ? p
        : `[${p.text} → ${'key' in p.target ? p.target.key : p.target.record}]`,
    )
    .join('');

test('English words and phrases that are keys, headwords or forms of keys are links', () => {
  const rows: [text: string, own: string | null, expected: string, why: string][] = [
    [
      'a mountain; a very high hill',
      null,
      'a [mountain → mountain]; a very [high → high] [hill → hill]',
      'words of grammar lead nowhere',
    ],
    ['Mountain, HILL.', null, '[Mountain → mountain], [HILL → hill].', 'any case'],
    [
      'the water table is high',
      null,
      'the [water table → water table] is [high → high]',
      'the longest phrase first',
    ],
    ['water  table', null, '[water → water]  table', "a phrase's words are one space apart"],
    [
      'I have a bone to pick',
      null,
      'I have [a bone to pick → a bone to pick]',
      'a phrase may begin with "a"',
    ],
    ['close to noon', null, '[close → close [s]] to noon', 'a headword opens its first key'],
    ['in honour of', null, 'in [honour → honor / honour] of', 'an alternative of a key'],
    ['biting insects', null, 'biting [insects → insect]', 'a form opens its headword'],
    ['she went', null, 'she [went → go]', 'an irregular form'],
    ['it has gone', null, 'it has gone', 'a form whose key the index lacks leads nowhere'],
    ["the cat's tail", null, "the [cat's → cat] tail", 'a possessive'],
    ['praise God', null, 'praise [God → god]', 'a key with capitals'],
    ['sugar-cane and sugar', null, '[sugar-cane → sugar-cane] and sugar', 'a hyphenated key'],
    ['a high hill', 'hill', 'a [high → high] hill', "the card's own key is no link"],
    [
      'go to the mountain',
      'go',
      'go to the [mountain → mountain]',
      'nor is its headword as a word',
    ],
    ['', null, '', 'nothing'],
    ['ကစၢၢ် 42 — ?', null, 'ကစၢၢ် 42 — ?', 'no English word'],
  ];
  for (const [text, own, expected, why] of rows)
    assert.equal(shown(linkEnglish(text, keys, own)), expected, `${why}: ${JSON.stringify(text)}`);
});

test('without the word-form table a form is plain text; pieces always make up the text', () => {
  const bare = englishKeys(index, null);
  assert.equal(shown(linkEnglish('biting insects went', bare, null)), 'biting insects went');
  const long = 'a high hill; '.repeat(500) + 'x'.repeat(10_000) + ' mountain';
  const pieces = linkEnglish(long, keys, null);
  assert.equal(pieces.map((p) => (typeof p === 'string' ? p : p.text)).join(''), long);
  assert.equal(pieces.filter((p) => typeof p !== 'string').length, 1001);
});

const karen: KarenEntry[] = [
  { karen: 'ဖှံ', english: 'light' },
  { karen: 'ကပီၤ ', english: 'bright' },
  { karen: 'ပစိၤ', english: 'a mosquito' },
  { karen: 'ပစိၤ', english: 'mist' },
  { karen: 'ဆါဒံး ထီ', english: 'a phrase' },
  { karen: 'တၢ်', english: 'a thing' },
];
const records = karenRecords(prepareKarenSearch(karen));

test('Karen pieces of a meaning that are records are links, in the matching form', () => {
  const rows: [text: string, expected: string, why: string][] = [
    [
      'ဖှံ,ကပီၤ, (v) ဒွဲၣ်ထီၣ်, (n) တၢ်ကပီၤ',
      '[ဖှံ → 0],[ကပီၤ → 1], (v) ဒွဲၣ်ထီၣ်, (n) တၢ်ကပီၤ',
      "separators and labels stay; a record's text with its trailing space",
    ],
    ['ပစိၤ', '[ပစိၤ → 2]', 'two records of one text: the first'],
    ['ဆါဒံး ထီ', '[ဆါဒံး ထီ → 4]', 'pieces apart by a space as one text'],
    ['၁၊ တၢ် ၂၊ ဖှံ', '၁၊ [တၢ် → 5] ၂၊ [ဖှံ → 0]', "the script's numbers and punctuation are no part"],
    ['ဖှံ\u200b', '[ဖှံ\u200b → 0]', 'an invisible character'],
    ['(တၢ်) fixture one', '([တၢ် → 5]) fixture one', 'in parentheses'],
    ['ဒွဲၣ်ထီၣ်', 'ဒွဲၣ်ထီၣ်', 'no record'],
  ];
  for (const [text, expected, why] of rows)
    assert.equal(shown(linkKaren(text, records)), expected, `${why}: ${JSON.stringify(text)}`);
});

test('the way back and forward goes as a browser goes, list choices one step', () => {
  type Step = ['open', string, CardOpening] | ['back'] | ['forward'];
  const steps: [Step, shown: string | null, ways: string][] = [
    [['back'], null, ''],
    [['open', 'go', 'list'], 'go', 'go'],
    [['open', 'gone', 'list'], 'gone', 'gone'],
    [['open', 'went', 'link'], 'went', 'gone went'],
    [['open', 'mountain', 'hint'], 'mountain', 'gone went mountain'],
    [['back'], 'went', 'gone went mountain'],
    [['back'], 'gone', 'gone went mountain'],
    [['back'], 'gone', 'gone went mountain'],
    [['forward'], 'went', 'gone went mountain'],
    [['open', 'hill', 'link'], 'hill', 'gone went hill'],
    [['forward'], 'hill', 'gone went hill'],
    [['open', 'high', 'list'], 'high', 'gone went hill high'],
    [['open', 'higher', 'list'], 'higher', 'gone went hill higher'],
  ];
  let history: CardHistory<string> = emptyHistory();
  for (const [step, expected, ways] of steps) {
    history =
      step[0] === 'open'
        ? openCard(history, step[1], step[2])
        : moveInHistory(history, step[0] === 'back' ? -1 : 1);
    assert.equal(shownCard(history), expected, step.join(' '));
    assert.equal(history.steps.map((s) => s.card).join(' '), ways, step.join(' '));
  }
});
