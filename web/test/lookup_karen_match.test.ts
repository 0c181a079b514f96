// Karen matching: case-insensitive substring filter in file order over records
// with trailing spaces, duplicates and Latin text.
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { karenForm } from '../src/lookup/karen_form';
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

// The Karen spellings table.
const forms = JSON.parse(
  readFileSync(new URL('../../tests/karen_forms.json', import.meta.url), 'utf8'),
) as {
  cases: { query: string; karen: string; match: boolean; why: string }[];
  words: string[];
  same: [string, string][];
};

test('spellings that show the same match through one form; the stored text is kept', () => {
  for (const { query, karen, match, why } of forms.cases) {
    const one = prepareKarenSearch([{ karen, english: why }]);
    assert.equal(matchPositions(one, query).rows.length, match ? 1 : 0, `${why}: ${query}`);
  }
  const mixed = prepareKarenSearch([
    { karen: 'ကွဲၤ', english: 'a' },
    { karen: 'ၦၤ', english: 'b' },
    { karen: 'ပှၤ', english: 'c' },
  ]);
  // Shown as stored, in file order.
  assert.deepEqual(
    Array.from(matchPositions(mixed, 'ၤ').rows, (i) => mixed.entries[i].karen),
    ['ကွဲၤ', 'ၦၤ', 'ပှၤ'],
  );
  assert.deepEqual(Array.from(matchPositions(mixed, 'ပှ').rows), [1, 2]);
  // Typed on sign by sign in another order, the narrowed matches are the fresh ones.
  let matches = matchPositions(mixed, '');
  for (const character of 'ကဲၤွ') matches = matchPositions(mixed, matches.query + character, matches);
  assert.deepEqual(Array.from(matches.rows), [0]);
});

test('real words find themselves from their first letter on, and stay apart', () => {
  const words = prepareKarenSearch(forms.words.map((karen) => ({ karen, english: '' })));
  forms.words.forEach((word, position) => {
    const letters = Array.from(word);
    for (let n = 1; n <= letters.length; n++) {
      const prefix = letters.slice(0, n).join('');
      assert.ok(matchPositions(words, prefix).rows.includes(position), `${prefix} finds ${word}`);
    }
  });
  const same = new Set(forms.same.map((pair) => pair.map(karenForm).join(' ')));
  const byForm = new Map<string, string>();
  for (const word of forms.words) {
    const form = karenForm(word);
    const other = byForm.get(form);
    if (other !== undefined)
      assert.ok(same.has(`${form} ${form}`), `${other} and ${word} became one`);
    byForm.set(form, word);
  }
  assert.equal(byForm.size, forms.words.length - forms.same.length);
});
