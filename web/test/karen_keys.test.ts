// The Karen key panel's key set, computed from the Karen headwords with the
// real Unicode Character Database: its groups and their order, plain-words
// names, and no duplicate keys.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  karenKeySet,
  karenKeysOfFile,
  karenLayoutData,
  plainWords,
  readUnicodeData,
  UnicodeDataError,
} from '../build/karen_keys';

const unicode = readUnicodeData();

// Groups begin ခ, က, ဧ, ၦ (not in code-point order); စ and ဝ begin no group;
// Latin text, spaces, an em dash and a stray leading sign are no keys.
const KAREN = [
  'ခဲ',
  'ခိၣ်',
  'ကစၢၢ်',
  'sugar-cane; a kind of plant',
  'ကိ ',
  'ဧၣ် ၁၀',
  'ဧ—ဝ၊',
  'ၦၢ်',
  'ိခ',
  'ကဲ',
];

test('keys: letters in group order, then combining signs, then digits and other signs, by code point', () => {
  const groups = karenKeySet(KAREN, unicode);
  assert.deepEqual(
    groups.map((group) => group.map((key) => key.char).join(' ')),
    ['ခ က ဧ ၦ စ ဝ', 'ိ ဲ ် ၢ ၣ', '၀ ၁ ၊'],
  );
  const all = groups.flat();
  assert.equal(new Set(all.map((key) => key.char)).size, all.length, 'no duplicate keys');

  const byChar = new Map(all.map((key) => [key.char, key]));
  assert.deepEqual(byChar.get('ခ'), { char: 'ခ', name: 'Myanmar letter kha' });
  assert.deepEqual(byChar.get('ၢ'), { char: 'ၢ', name: 'Myanmar vowel sign Sgaw Karen eu' });
  assert.deepEqual(byChar.get('်'), { char: '်', name: 'Myanmar sign asat' });
  assert.deepEqual(byChar.get('ၦ')!.name, 'Myanmar letter Western Pwo Karen pwa');
  assert.deepEqual(byChar.get('၁'), { char: '၁', name: 'Myanmar digit one' });
  assert.deepEqual(byChar.get('၊'), { char: '၊', name: 'Myanmar sign little section' });
});

test('keys of a data file, and of one with no Karen letters at all', () => {
  const file = (karen: string[]) =>
    new TextEncoder().encode(JSON.stringify(karen.map((k) => ({ karen: k, english: '' }))));
  assert.deepEqual(
    karenKeysOfFile(file(['ပစိၤ', 'ကိ']), unicode).map((g) => g.map((k) => k.char)),
    [
      ['ပ', 'က', 'စ'],
      ['ိ', 'ၤ'],
    ],
  );
  assert.deepEqual(karenKeysOfFile(file(['only English', '']), unicode), []);
});

test('names in plain words; a missing Unicode database is named in the error', () => {
  assert.equal(plainWords('MYANMAR CONSONANT SIGN MEDIAL YA'), 'Myanmar consonant sign medial ya');
  assert.equal(
    plainWords('MYANMAR TONE MARK SGAW KAREN HATHI'),
    'Myanmar tone mark Sgaw Karen hathi',
  );
  assert.throws(
    () => readUnicodeData('/nonexistent/UnicodeData.txt'),
    (error: Error) =>
      error instanceof UnicodeDataError &&
      /\/nonexistent\/UnicodeData.txt: cannot read: ENOENT.*unicode-data/.test(error.message),
  );
});

test('the layout view: a name for every character the layout types, and the keys no key types alone', () => {
  const layout = karenLayoutData(karenKeySet(KAREN, unicode), unicode);
  assert.deepEqual(
    layout.extra.map((key) => key.char),
    // ၣ comes only with an asat (Slash); ဧ, ဝ, ၊ and ၢ have keys of their own.
    ['ၦ', 'ၣ'],
  );
  assert.equal(layout.extra[0].name, 'Myanmar letter Western Pwo Karen pwa');
  assert.equal(layout.names['\u1061'], 'Myanmar letter Sgaw Karen sha');
  assert.equal(layout.names['\u1031'], 'Myanmar vowel sign e');
  assert.equal(layout.names['`'], 'grave accent');
  assert.equal(layout.names['\u2019'], 'right single quotation mark');
});
