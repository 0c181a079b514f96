// Karen matching: case-insensitive substring filter in file order over records
// with trailing spaces, duplicates and Latin text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { matchKaren as matchPositions, prepareKarenSearch } from '../src/lookup/karen_match';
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
const matchKaren = (query: string) =>
  Array.from(matchPositions(search, query).rows, (i) => search.entries[i]);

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
      matchKaren(query).map((e) => e.english),
      expected,
      JSON.stringify(query),
    );
  }
});

test('matches are record positions; a query typed on narrows the last matches to the same result', () => {
  assert.deepEqual(Array.from(matchPositions(search, 'ပစိၤ').rows), [3, 4]);
  for (const query of ['ဒံး ', 'Sugar-Cane;', '/နီၣ်']) {
    let matches = matchPositions(search, '');
    for (const character of query)
      matches = matchPositions(search, matches.query + character, matches);
    assert.deepEqual(matches.rows, matchPositions(search, query).rows, query);
  }
  // Not an extension (a deleted character): matched afresh.
  const wider = matchPositions(search, 'ဒံ', matchPositions(search, 'ဒံး '));
  assert.deepEqual(wider.rows, matchPositions(search, 'ဒံ').rows);
  // Matches over other records are never narrowed.
  const other = prepareKarenSearch([{ karen: 'ဒံးဒံး', english: '' }]);
  assert.deepEqual(Array.from(matchPositions(other, 'ဒံး', matchPositions(search, 'ဒ')).rows), [0]);
});
