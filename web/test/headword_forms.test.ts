// The forms line of the English card, from the word-form table the build
// makes for a small dictionary with the real WordNet, word list and
// pronouncing dictionary: each headword's forms by its records' parts of
// speech, in the order of the kinds, a form that is two kinds once.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { formTable, readWordSources } from '../build/word_forms';
import { headwordForms } from '../src/lookup/headword_forms';
import type { EnglishEntry } from '../src/lookup/records';

const record = (word: string, verb: string): EnglishEntry => ({
  word: `${word} `,
  verb,
  meaning: 'က',
  const: ' ',
  source: '',
});
const table = formTable(
  [
    record('go', 'v.i. '),
    record('child', 'n. '),
    record('big', 'a. '),
    record('light', 'n. '),
    record('light', 'v .t. '),
    record('light', 'a. '),
    record('abandon / abandonment', 'v.t. / n. '),
    record('news', 'n. '),
    record('a', 'art. '),
  ],
  readWordSources(),
);

// "base — form (kind, kind), …" for each headword, apart by " · ".
const line = (key: string) =>
  headwordForms(table, key)
    .map(
      ({ base, forms }) =>
        `${base} — ${forms.map(({ form, kinds }) => `${form} (${kinds.join(', ')})`).join(', ')}`,
    )
    .join(' · ');

test("a headword's forms, by the parts of speech its records name", () => {
  const rows: [key: string, expected: string][] = [
    [
      'go',
      'go — went (past tense), gone (past participle), going (-ing form), goes (third person singular)',
    ],
    ['child', 'child — children (plural)'],
    ['big', 'big — bigger (comparative), biggest (superlative)'],
    [
      'light',
      'light — lights (plural, third person singular), lit (past tense and past participle), ' +
        'lighted (past tense and past participle), lighting (-ing form), lighter (comparative), ' +
        'lightest (superlative)',
    ],
    [
      'abandon / abandonment',
      'abandon — abandoned (past tense and past participle), abandoning (-ing form), ' +
        'abandons (third person singular) · abandonment — abandonments (plural)',
    ],
    ['news', ''],
    ['a', ''],
    ['walk', ''],
  ];
  for (const [key, expected] of rows) assert.equal(line(key), expected, key);
});
