// Karen matching: case-insensitive substring filter in file order over records
// with trailing spaces, duplicates and Latin text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { matchKaren, prepareKarenSearch } from '../src/lookup/karen_match';
import type { KarenEntry } from '../src/lookup/records';

const entries: KarenEntry[] = [
  { karen: 'က', english: 'will; to do something in the future. e.g. I will go tomorrow' },
  { karen: 'ကွဲၤလ့လိၤအဒံး ', english: 'to signal; gives signals to\nothers' },
  { karen: 'ဒံး ', english: 'first' },
  { karen: 'ပစိၤ', english: 'a mosquito; a biting insect that can transmit malaria' },
  { karen: 'ပစိၤ', english: 'mist; damp air that is difficult to see through' },
  { karen: 'ဒံးဒံး', english: 'again and again' },
  { karen: 'ဒံး ', english: 'second' },
  { karen: 'sugar-cane; a kind of plant', english: '' },
  { karen: 'နီ/နီၣ်ကဘီ', english: 'a ship' },
];
const search = prepareKarenSearch(entries);

test('queries keep matching records in file order, duplicates included', () => {
  const rows: [string, string[]][] = [
    ['', entries.map((e) => e.english)],
    ['ဒံး', ['to signal; gives signals to\nothers', 'first', 'again and again', 'second']],
    ['ဒံး ', ['to signal; gives signals to\nothers', 'first', 'second']],
    ['ပစိၤ', [entries[3].english, entries[4].english]],
    ['sugar', ['']],
    ['SUGAR', ['']],
    ['Sugar-Cane;', ['']],
    ['/နီၣ်', ['a ship']],
    ['x', []],
  ];
  for (const [query, expected] of rows) {
    assert.deepEqual(
      matchKaren(search, query).map((e) => e.english),
      expected,
      JSON.stringify(query),
    );
  }
});

test('matches are the records themselves', () => {
  const [first, second] = matchKaren(search, 'ပစိၤ');
  assert.equal(first, entries[3]);
  assert.equal(second, entries[4]);
});
