// Karen rows that read the same: which records count as such, and the note
// that tells each from the others in the list it is in.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { findIdenticalRows, identicalRowNote } from '../src/lookup/identical_rows';
import type { KarenEntry } from '../src/lookup/records';

const entries: KarenEntry[] = [
  { karen: 'ပစိၤ', english: 'a mosquito; a biting insect that can transmit malaria' },
  { karen: 'ပစိၤ', english: 'mist; damp air that is difficult to see through' },
  { karen: 'ကစၢၢ်', english: 'a mountain; a very high hill' },
  { karen: 'ဒံး ', english: 'fixture gloss first of pair' },
  { karen: ' ဒံး', english: 'fixture gloss second of pair' },
  { karen: 'တၢ်အီၣ်ဆၣ်ကျီး', english: 'fixture gloss identical' },
  { karen: 'တၢ်အီၣ်ဆၣ်ကျီး', english: 'fixture gloss identical' },
  { karen: 'ပ\u200bစိၤ', english: '1. mist\n2. fog' },
  { karen: 'လၢ\nထီ', english: '' },
  { karen: 'လၢ  ထီ', english: '' },
  { karen: 'ကစၢ်', english: 'a lord' },
  { karen: 'ဥ\u102e', english: 'test record: ဥ and ီ' },
  { karen: 'ဦ', english: 'test record: ဦ' },
  { karen: 'Sugar', english: 'test record: a capital' },
  { karen: 'sugar', english: 'test record: small letters' },
];
const identical = findIdenticalRows(entries);
const all = Int32Array.from(entries.keys());

test('rows that read the same are told apart by the head of their gloss, or their place', () => {
  assert.deepEqual(
    entries.map((_, position) => identicalRowNote(identical, position, all)),
    [
      'a mosquito',
      'mist (2 of 3)',
      // ကစၢၢ် (mountain) and ကစၢ် (lord) read differently.
      null,
      // Space before and after is not shown.
      'fixture gloss first of pair',
      'fixture gloss second of pair',
      'fixture gloss identical (1 of 2)',
      'fixture gloss identical (2 of 2)',
      // A zero-width space shows nothing; a numbered gloss is named by its first sense.
      'mist (3 of 3)',
      // A line break shows as a space, as two spaces do; empty glosses leave the place alone.
      '1 of 2',
      '2 of 2',
      null,
      // The same text composed and not.
      'test record: ဥ and ီ',
      'test record: ဦ',
      // Capitals show.
      null,
      null,
    ],
  );
});

test('a note counts only the rows of its own list', () => {
  const rows: [number[], number, string | null, string][] = [
    [[1, 7], 7, 'mist (2 of 2)', 'two mist rows of three records that read the same'],
    [[1, 7], 1, 'mist (1 of 2)', 'the first of them'],
    [[0, 7], 7, 'mist', 'beside the mosquito, its head tells it'],
    [[0, 2], 0, null, 'no other row reads the same'],
    [[5], 5, null, 'alone of an identical pair'],
  ];
  for (const [listed, position, note, why] of rows)
    assert.equal(identicalRowNote(identical, position, Int32Array.from(listed)), note, why);
});
