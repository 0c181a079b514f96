// Words inside meanings: the shared case table (tests/lookup_hints.json,
// "inside"), then limits and input no table can carry.
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { buildWordIndex } from '../src/lookup/word_index';
import { prepareEnglishOrder } from '../src/lookup/english_order';
import {
  buildEnglishGlossIndex,
  buildKarenMeaningIndex,
  karenMeaningIndexSteps,
  keysWithKarenMeaning,
  recordsWithEnglishWord,
} from '../src/lookup/inside_meanings';
import type { EnglishEntry, KarenEntry } from '../src/lookup/records';

interface Case {
  view: 'karen' | 'english';
  query: string;
  keys?: string[];
  records?: number[];
  why: string;
}

const inside = (
  JSON.parse(readFileSync(new URL('../../tests/lookup_hints.json', import.meta.url), 'utf8')) as {
    inside: { english: EnglishEntry[]; karen: KarenEntry[]; cases: Case[] };
  }
).inside;

const words = buildWordIndex(inside.english);
const order = prepareEnglishOrder(words);
const meanings = buildKarenMeaningIndex(order, words);
const glosses = buildEnglishGlossIndex(inside.karen);

test('the case table: keys whose Karen meanings hold the query, records whose gloss holds it', () => {
  assert.ok(inside.cases.length > 0);
  for (const { view, query, keys, records, why } of inside.cases) {
    const message = `${why}: ${JSON.stringify(query)}`;
    if (view === 'karen') {
      const found = keysWithKarenMeaning(meanings, query, 100);
      assert.deepEqual(
        found.keys.map((k) => order[k]),
        keys,
        message,
      );
      assert.equal(found.more, false, message);
    } else {
      const found = recordsWithEnglishWord(glosses, query, 100);
      assert.deepEqual(found.records, records, message);
      assert.equal(found.more, false, message);
    }
  }
});

test('a limit keeps the head of the list and says whether more follow', () => {
  // "the" is at the head of record 4's gloss and inside 0's and 10's.
  const rows: [number, number[], boolean][] = [
    [0, [], true],
    [1, [4], true],
    [2, [4, 0], true],
    [3, [4, 0, 10], false],
    [4, [4, 0, 10], false],
  ];
  for (const [limit, records, more] of rows) {
    assert.deepEqual(recordsWithEnglishWord(glosses, 'the', limit), { records, more }, `${limit}`);
  }
  const all = keysWithKarenMeaning(meanings, 'ခါ', 10).keys;
  assert.equal(all.length, 2);
  assert.deepEqual(keysWithKarenMeaning(meanings, 'ခါ', 1), { keys: all.slice(0, 1), more: true });
  assert.deepEqual(keysWithKarenMeaning(meanings, 'ခါ', 0), { keys: [], more: true });
  assert.deepEqual(keysWithKarenMeaning(meanings, 'ဓ', 0), { keys: [], more: false });
});

test('input no table holds: lone surrogates, long pastes; nothing throws', () => {
  const paste = 'ခါ '.repeat(4000);
  const english = 'the mountain '.repeat(800);
  for (const query of ['ခါ\ud800', '\udc00ခါ', paste, 'ခါ'.repeat(5000)]) {
    assert.deepEqual(keysWithKarenMeaning(meanings, query, 5), { keys: [], more: false });
  }
  for (const query of ['mist\udc00', '\ud800mist', english, 'mountain\u0001']) {
    assert.deepEqual(recordsWithEnglishWord(glosses, query, 5), { records: [], more: false });
  }
  // A gloss with a lone surrogate or an astral letter keeps its word edges.
  const odd = buildEnglishGlossIndex([
    { karen: 'test record', english: 'cat\ud800' },
    { karen: 'test record', english: '\u{1D4B8}cat' },
    { karen: 'test record', english: 'cat\u{1D4B8}' },
    { karen: 'test record', english: '𝒸 cat' },
  ]);
  assert.deepEqual(recordsWithEnglishWord(odd, 'cat', 5).records, [0, 3]);
  // A NUL inside a gloss parts words and keeps the records apart.
  const withNul = buildEnglishGlossIndex([
    { karen: 'test record', english: 'a slope\0side; a hill' },
    { karen: 'test record', english: 'side' },
  ]);
  assert.deepEqual(recordsWithEnglishWord(withNul, 'side', 5).records, [0, 1]);
  assert.deepEqual(recordsWithEnglishWord(withNul, 'hill', 5).records, [0]);
});

test('empty files and missing fields find nothing', () => {
  const none = buildKarenMeaningIndex([], new Map());
  assert.deepEqual(keysWithKarenMeaning(none, 'ခါ', 5), { keys: [], more: false });
  assert.deepEqual(recordsWithEnglishWord(buildEnglishGlossIndex([]), 'the', 5), {
    records: [],
    more: false,
  });
  const sparse = [{ karen: 'ခါ' } as KarenEntry, { karen: 'test record', english: 'the end' }];
  assert.deepEqual(recordsWithEnglishWord(buildEnglishGlossIndex(sparse), 'the', 5).records, [1]);
});

test('built in steps, the index is the one built at once', () => {
  const steps = karenMeaningIndexSteps(order, words, 3);
  let count = 0;
  let step = steps.next();
  for (; !step.done; step = steps.next()) count++;
  assert.equal(count, Math.ceil(order.length / 3) - 1);
  const { parts, keyStarts, longest } = step.value;
  assert.equal(parts.length, count + 1);
  assert.deepEqual(
    { text: parts.join(''), keyStarts, longest },
    { text: meanings.parts.join(''), keyStarts: meanings.keyStarts, longest: meanings.longest },
  );
  // A search through many parts finds what one part holds.
  for (const query of ['ခါ', 'ထံ', 'ပစိၤ', 'ကပီၤ', 'ဟံၣ် — ထံ']) {
    assert.deepEqual(
      keysWithKarenMeaning(step.value, query, 10),
      keysWithKarenMeaning(meanings, query, 10),
      query,
    );
  }
});
