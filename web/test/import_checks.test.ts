// The importer's parts that work on values: the checks of a text value, the
// head word of a Wiktionary gloss, the order of the written records and the
// derived headword object.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { checkValue, type Script } from '../tools/import/checks';
import { englishFromKaren, karenFromEnglish, karenPieces } from '../tools/import/derive';
import { deriveDictionary, orderEnglish, orderKaren } from '../tools/import/records';
import { glossHead } from '../tools/import/glosses';

const WEB_ROOT = join(dirname(fileURLToPath(import.meta.url)), '..');
const at = { file: 'f.csv', line: 2, field: 'meaning' };
const kinds = (value: string, script: Script) => checkValue(value, at, script).map((f) => f.kind);

describe('checkValue', () => {
  // [value, script, kinds found]
  const cases: [string, Script, string[]][] = [
    ['တၢ်အီၣ်ဆၣ်ကျီး', 'karen', []],
    ['၁၊ ဘူး ၂၊ လ့ၤတုၢ်လ့ၤတီၤ', 'karen', []],
    ['ၦၤ ကညီ', 'karen', []],
    ['ကဲ္ကြ', 'karen', []],
    ['abbot', 'english', []],
    ['ကပီၤ', 'english', []],
    ['line one\nline two\r\nline three', 'english', []],
    ['hello', 'karen', ['no-myanmar-letter']],
    ['', 'karen', ['no-myanmar-letter']],
    ['၁၂', 'karen', ['no-myanmar-letter']],
    ['\u103Eပစိၤ', 'karen', ['leading-mark']],
    [' \u1037honour', 'english', ['leading-mark']],
    ['ab\u200Bc', 'english', ['invisible']],
    ['ကစၢၢ်\u200C', 'karen', ['invisible']],
    ['က\u200Dစ', 'karen', ['invisible']],
    ['word\uFEFF', 'english', ['invisible']],
    ['soft\u00ADhyphen', 'english', ['invisible']],
    ['a\tb', 'english', ['control']],
    ['a\rb', 'english', ['control']],
    ['a\u0085b', 'english', ['control']],
    ['half \ud800 pair', 'english', ['ill-formed']],
    ['\udc00ကပီၤ', 'karen', ['ill-formed']],
    ['a pair \ud83d\ude00', 'english', []],
    // Zawgyi-style storage: vowel sign E first, before a medial, virama as killer, other code points, a digit for a letter.
    ['ကၢ \u1031က', 'karen', ['legacy-encoding']],
    ['က\u1031\u103Bာ', 'karen', ['legacy-encoding']],
    ['က\u1039 ကၢ', 'karen', ['legacy-encoding']],
    ['ကၢ\u106B', 'karen', ['legacy-encoding']],
    ['\u1040\u102Dက', 'karen', ['legacy-encoding']],
    ['\u1031ကၢ', 'karen', ['leading-mark', 'legacy-encoding']],
    // Vowel sign E in the middle of a word, after what cannot precede it in
    // Unicode order: an asat, a tone mark, a vowel sign, another E, a digit.
    ['တၢ်\u1031မ', 'karen', ['legacy-encoding']],
    ['နၤ\u1031က', 'karen', ['legacy-encoding']],
    ['ကီ\u1031က', 'karen', ['legacy-encoding']],
    ['က\u1031\u1031', 'karen', ['legacy-encoding']],
    ['၁\u1031က', 'karen', ['legacy-encoding']],
    // After the medial la (U+1060) it is in place; before it, in visual order.
    ['က\u1060\u1031', 'karen', []],
    ['က\u1031\u1060', 'karen', ['legacy-encoding']],
    // Code points Zawgyi-style fonts put glyphs on.
    ['ကၢ\u1033', 'karen', ['legacy-encoding']],
    ['က\u1034', 'karen', ['legacy-encoding']],
    ['ကၢ\u105A', 'karen', ['legacy-encoding']],
    // Text for an ASCII-mapped font, and text decoded with the wrong encoding.
    ['w>rHRw>ng', 'karen', ['no-myanmar-letter', 'legacy-encoding']],
    ['rSwfwrf', 'karen', ['no-myanmar-letter', 'legacy-encoding']],
    ['á€€á€¬', 'karen', ['no-myanmar-letter', 'legacy-encoding']],
    ['cafÃ©', 'english', ['legacy-encoding']],
    ['caf\uFFFD', 'english', ['legacy-encoding']],
  ];
  for (const [value, script, expected] of cases) {
    test(`${JSON.stringify(value)} as ${script}: ${expected.join(', ') || 'nothing'}`, () => {
      assert.deepEqual(kinds(value, script), expected);
    });
  }

  // Real text: Sgaw Karen words, and Burmese words and names that Karen
  // glosses carry (vowel sign E after a consonant, after one or two medials,
  // after a stacked consonant).
  const REAL_TEXT = [
    'ကညီ',
    'ပှၤကညီ',
    'ကညီကျိာ်',
    'တၢ်ဘျုးဒိၣ်မး',
    'အိၣ်ဆူၣ်ဆူၣ်ချ့ချ့',
    'ကၠိ',
    'ကၠိဖိ',
    'ထံ',
    'ဟံၣ်',
    'လံာ်',
    'ယအဲၣ်နၤ',
    'ကွၢ်ချု',
    'ခံ သၢ လွံၢ် ယဲၢ်',
    'ကီၢ်သူလ့ၤ',
    'ကျေးဇူး',
    'ပြော',
    'လှေ',
    'ကြွေ',
    'မေတ္တာ',
    'ကမ္ဘာ',
    'ကမ္ဘောဇ',
    'မန္တလေး',
    'မြန်မာ',
    'ရန်ကုန်',
    'ဧရာဝတီ',
  ];
  test('real Karen and Burmese text raises no finding', () => {
    for (const text of REAL_TEXT) assert.deepEqual(kinds(text, 'karen'), [], text);
  });

  test('vowel sign E after a sign names that sign', () => {
    const [finding] = checkValue('တၢ်\u1031မ', at, 'karen');
    assert.match(
      finding.message,
      /: U\+1031 \(vowel sign E\) follows U\+103A, not a consonant or medial: stored before its consonant, in visual order$/,
    );
  });

  test('a finding names the place, the character and its position; the value is never changed', () => {
    const value = 'ကစၢၢ်\u200B';
    const [finding] = checkValue(value, at, 'karen');
    assert.deepEqual(finding, {
      kind: 'invisible',
      severity: 'warning',
      at,
      message: '"ကစၢၢ်\\u200b" holds U+200B ZERO WIDTH SPACE at character 6',
    });
  });
});

test('glossHead: the head word or phrase of a gloss, or none for a description', () => {
  const cases: [string, string, string | null][] = [
    ['mountain', 'noun', 'mountain'],
    ['a very high hill; a peak', 'noun', 'very high hill'],
    ['(transitive) to eat', 'verb', 'eat'],
    ['To go.', 'verb', 'go'],
    ['will; to do something in the future', 'particle', 'will'],
    ['an apple (fruit)', 'noun', 'apple'],
    ['a lot', 'adv', 'a lot'],
    ['used to show that something will happen later', 'particle', null],
    ['(archaic)', 'noun', null],
    // A part of speech not known: both "to" and an article go; a line ends the head.
    ['to eat', '', 'eat'],
    ['a mosquito; a biting insect', '', 'mosquito'],
    ['light\nbright and clear', '', 'light'],
  ];
  for (const [gloss, pos, head] of cases) assert.equal(glossHead(gloss, pos), head, gloss);
});

describe('the direction a run has no input for', () => {
  test('karenPieces: the Karen words of a meaning, split outside parentheses', () => {
    const cases: [string, string[]][] = [
      // The shipped word list's styles: commas with inline labels, numbered
      // senses, a comma inside parentheses, a line break, colons between spaces.
      ['ဖှံ,ကပီၤ, (v) ဒွဲၣ်ထီၣ်,မၤကဲၤထီၣ်, (n) တၢ်ကပီၤ', ['ဖှံ', 'ကပီၤ', 'ဒွဲၣ်ထီၣ်', 'မၤကဲၤထီၣ်', 'တၢ်ကပီၤ']],
      ['၁၊ ဘူး ၂၊ လ့ၤတုၢ်လ့ၤတီၤ', ['ဘူး', 'လ့ၤတုၢ်လ့ၤတီၤ']],
      ['တ (မံၤ , ခါ)', ['တ (မံၤ , ခါ)']],
      ['စီၤသီဒိၣ် ,\nသီခါဒိၣ်', ['စီၤသီဒိၣ်', 'သီခါဒိၣ်']],
      ['တၢ  :  တ ', ['တၢ', 'တ']],
      ['1. ကပီၤ; 2. ဖှံ (adj/n) ကညီ', ['ကပီၤ', 'ဖှံ (adj/n) ကညီ']],
      // A Karen word in parentheses stays; a bracket that does not close ends nothing.
      ['(တၢ်)ဟး၊ ကပီၤ', ['(တၢ်)ဟး', 'ကပီၤ']],
      ['က) ခ, ဂ', ['က) ခ', 'ဂ']],
      ['ကစၢၢ် [ထီ, ဒိၣ်', ['ကစၢၢ် [ထီ, ဒိၣ်']],
      // Nothing Karen to invert.
      ['w>rHRw>ng, ၁၂၀', []],
      ['', []],
    ];
    for (const [meaning, pieces] of cases) assert.deepEqual(karenPieces(meaning), pieces, meaning);
  });

  test('karenFromEnglish: one record a Karen word, listing its English headwords in order', () => {
    const at = (word: string, meaning: string, line: number) => ({
      record: { word, verb: '(n)', meaning, const: '', source: '' },
      file: 'e.csv',
      line,
    });
    assert.deepEqual(
      karenFromEnglish([at('light ', 'ဖှံ,ကပီၤ', 2), at('lamp', 'ကပီၤ', 3), at('light', 'ကပီၤ', 4)]),
      [
        { record: { karen: 'ဖှံ', english: 'light' }, file: 'e.csv', line: 2, entry: undefined },
        {
          record: { karen: 'ကပီၤ', english: '1. light\n2. lamp' },
          file: 'e.csv',
          line: 2,
          entry: undefined,
        },
      ],
    );
  });

  test('englishFromKaren: the head of each sense to the Karen word, once', () => {
    const at = (karen: string, english: string) => ({
      record: { karen, english },
      file: 'k.csv',
      line: 2,
    });
    const { records, notInverted } = englishFromKaren(
      [
        at('ပစိၤ ', '1. a mosquito; a biting insect\n2. mist; damp air'),
        at('ပစိၤ', 'mist'),
        at('က', 'will; to do something in the future. e.g. I will go tomorrow'),
        at('ခဲ', 'used to show that something will happen later'),
        at('ကပီၤ', 'ကပီၤ'),
      ],
      'A Word List',
    );
    assert.deepEqual(
      records.map(({ record }) => [record.word, record.meaning, record.source]),
      [
        ['mosquito', 'ပစိၤ', 'A Word List'],
        ['mist', 'ပစိၤ', 'A Word List'],
        ['will', 'က', 'A Word List'],
      ],
    );
    assert.equal(notInverted, 2);
  });
});

const english = (word: string, meaning = 'က', verb = '(n)') => ({
  word,
  verb,
  meaning,
  const: '',
  source: '',
});

test('English records follow the lookup keys in the English collation; one key keeps input order', () => {
  const words = [
    'zoo',
    "x'mas",
    'March ',
    'x-ray',
    '\u103Estain',
    'march',
    '(a name) to conjure with',
    'x',
    'God',
    'aardvark',
  ];
  const ordered = orderEnglish(words.map((word) => ({ record: english(word) }))).map(
    (p) => p.record.word,
  );
  assert.deepEqual(ordered, [
    '(a name) to conjure with',
    'aardvark',
    'God',
    'March ',
    'march',
    'x',
    'x-ray',
    "x'mas",
    'zoo',
    '\u103Estain',
  ]);
});

test('the English order is the same whatever the locale the import runs in', () => {
  // Danish collation puts "aa" after "z": the default collator would follow it.
  const script = `import { orderEnglish } from './tools/import/records.ts';
    const words = ['zoo', 'aardvark'].map((word) => ({ record: { word, verb: '', meaning: '', const: '', source: '' } }));
    console.log(orderEnglish(words).map((p) => p.record.word).join(','));`;
  const out = execFileSync(
    process.execPath,
    ['--import', 'tsx', '--input-type=module', '-e', script],
    {
      cwd: WEB_ROOT,
      env: { ...process.env, LANG: 'da_DK.UTF-8', LC_ALL: 'da_DK.UTF-8' },
      encoding: 'utf8',
    },
  );
  assert.equal(out.trim(), 'aardvark,zoo');
});

test('Karen records are grouped by initial consonant in the fixed order, other initials last, input order kept', () => {
  const karen = ['ဧ', 'ပစိၤ', 'latin', 'ၡၢ', 'ကစၢၢ်', 'ၦၤ', 'ဉ', ' ခဲ', 'ညါ', 'က', 'ဆှၢ', 'ပစိၤ ', 'ဖီ'];
  const ordered = orderKaren(karen.map((k) => ({ record: { karen: k, english: '' } }))).map(
    (p) => p.record.karen,
  );
  // ၡ (SHA) comes after ဆ and before ည, as in the Sgaw Karen alphabet.
  assert.deepEqual(ordered, [
    'ကစၢၢ်',
    'က',
    ' ခဲ',
    'ဆှၢ',
    'ၡၢ',
    'ညါ',
    'ပစိၤ',
    'ပစိၤ ',
    'ၦၤ',
    'ဖီ',
    'ဧ',
    'latin',
    'ဉ',
  ]);
});

test('the headword object: trimmed headwords, capitals kept, labels in parentheses, one member per headword', () => {
  const records = [
    english('abbot ', 'စီၤသီဒိၣ် , သီခါဒိၣ် ', '(n)'),
    english('light ', 'ကပီၤ ', 'a. '),
    english('light', 'ဖှံ', '(adj)'),
    english('light', 'ဖှံ', '(adj)'),
    english('March', 'လါမၢ်ချး', ''),
    english('march', 'လဲၤ', 'v .i. '),
  ];
  assert.deepEqual(deriveDictionary(records), {
    abbot: '(n) စီၤသီဒိၣ် , သီခါဒိၣ်',
    light: '(a.) ကပီၤ; (adj) ဖှံ',
    March: 'လါမၢ်ချး',
    march: '(v .i.) လဲၤ',
  });
});
