// The English lookup index: key derivation, grouping in file order, skipped
// records and keys that a plain object would mishandle.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { buildWordIndex, lookupKey } from '../src/lookup/word_index';
import type { EnglishEntry } from '../src/lookup/records';

function entry(word: any, verb = ''): EnglishEntry {
  return { word, verb, meaning: '', const: ' ', source: '' };
}

test('lookup keys lose surrounding white space and capitals only', () => {
  const rows: [string, string][] = [
    ['non --  ', 'non --'],
    ['God ', 'god'],
    ['ice Age ', 'ice age'],
    ['tether', 'tether'],
    ['close [s] ', 'close [s]'],
    ['\u1037honour ', '\u1037honour'],
    ['\t\n\r\u00a0\u2003\u3000\u2028\ufeffx-ray\u202f\u205f\u000b\u000c', 'x-ray'],
    ['a  bone ', 'a  bone'],
  ];
  for (const [word, key] of rows) assert.equal(lookupKey(word), key, JSON.stringify(word));
});

test('records of one key are kept together in file order, keys in order of first occurrence', () => {
  const records = [
    entry('march ', '1'),
    entry('God ', '2'),
    entry('abbot ', '3'),
    entry('March ', '4'),
    entry('god ', '5'),
    entry('God ', '6'),
  ];
  const index = buildWordIndex(records);
  assert.deepEqual([...index.keys()], ['march', 'god', 'abbot']);
  assert.deepEqual(
    index.get('march')!.map((r) => r.verb),
    ['1', '4'],
  );
  assert.deepEqual(
    index.get('god')!.map((r) => r.verb),
    ['2', '5', '6'],
  );
  assert.equal(index.get('god')![0], records[1]);
});

test('records without a usable word are skipped', () => {
  const index = buildWordIndex([
    entry(undefined),
    entry(null),
    entry(''),
    entry('  \u00a0'),
    entry('a '),
  ]);
  assert.deepEqual([...index.keys()], ['a']);
  const { word: _, ...noWord } = entry('x');
  assert.equal(buildWordIndex([noWord as EnglishEntry]).size, 0);
});

test('any text is an ordinary key', () => {
  const index = buildWordIndex([
    entry('__proto__ '),
    entry('constructor '),
    entry('toString '),
    entry('hasOwnProperty '),
  ]);
  assert.deepEqual([...index.keys()], ['__proto__', 'constructor', 'tostring', 'hasownproperty']);
  assert.equal(index.get('__proto__')!.length, 1);
  assert.equal(index.get('constructor')![0].word, 'constructor ');
});
