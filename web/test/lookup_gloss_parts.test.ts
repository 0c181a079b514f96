// The head of an English gloss, as the Karen list names a row by it: its first
// sense's first phrase, without a number, an example or odd white space.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { glossHead } from '../src/lookup/gloss_parts';

test('the head of a gloss is the first phrase of its first sense', () => {
  const long = 'a '.repeat(30) + 'word at the edge of eighty characters and more after it';
  const rows: [string, string, string][] = [
    ['a mosquito; a biting insect that can transmit malaria', 'a mosquito', 'before the ";"'],
    ['mist; damp air that is difficult to see through', 'mist', 'one word'],
    [
      'will; to do something in the future. e.g. I will go tomorrow',
      'will',
      'with an example later',
    ],
    [
      'water. e.g. drink it when it is hot',
      'water',
      'an example in the first phrase, the full stop dropped',
    ],
    ['water (e.g. rain); a clear liquid', 'water', 'an example in parentheses'],
    ['“Go home.” she said; to leave', '', 'a quoted sentence first: nothing before it'],
    ['1. mountain\n2. a very high hill; a peak', 'mountain', 'numbered senses'],
    [
      'fixture gloss: a sign that signals to\nthe other side ',
      'fixture gloss: a sign that signals to the other side',
      'a wrapped line, trailing space',
    ],
    ['  (transitive)\tto eat ', '(transitive) to eat', 'white space as one space'],
    ['', '', 'an empty gloss'],
    [long, `${'a '.repeat(30)}word at the edge of…`, 'cut at a word after 80 characters'],
    ['x'.repeat(100), `${'x'.repeat(80)}…`, 'one long word cut'],
    ['𝒸'.repeat(81), `${'𝒸'.repeat(80)}…`, 'counted in characters, not UTF-16 units'],
  ];
  for (const [gloss, head, why] of rows) assert.equal(glossHead(gloss), head, why);
});
