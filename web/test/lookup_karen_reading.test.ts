// The Latin reading of Karen text: the sources' worked examples, one row per
// initial, medial, vowel and tone mark, the spellings read as others, words
// with separators, the text that gets no reading, and the form a Latin query
// is compared against, and the docs' copy of the tables.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import fc from 'fast-check';
import { karenReading, readingSearchForm } from '../src/lookup/karen_reading';
import {
  INITIALS,
  MEDIALS,
  SPELLED_AS,
  TONE_MARKS,
  VOWELS,
} from '../src/lookup/karen_reading_tables';

const TONE_NUMBERS = /[¹²³⁴⁵]/g;
const toneless = (latin: string) => latin.replace(TONE_NUMBERS, '');

// [script, reading, IPA]; reading and IPA as the text reads by rule.
function check(rows: [string, string, string][]) {
  for (const [script, latin, ipa] of rows)
    assert.deepEqual(karenReading(script), { latin, ipa }, JSON.stringify(script));
}

test("the worked examples of Wikipedia's alphabet come out letter for letter, tones aside", () => {
  // [script, the article's romanization, its IPA or null where it gives none]
  const examples: [string, string, string | null][] = [
    ['ဝး', 'wah', 'wa'],
    ['တၢ', 'tuh', null],
    ['ခံ', 'khee', 'kʰi'],
    ['သၢ', 'thuh', 'θɤ'],
    ['လွံၢ်', 'lwee', 'lwi'],
    ['ယဲၢ်', 'yeh', null],
    ['ဃု', 'xu', null],
    ['နွံ', 'nwee', 'nwi'],
    ['ဃိး', 'xoh', 'xo'],
    ['ခွံ', 'khwee', 'kʰwi'],
    ['စှီၤ', 'shgaw', 'sɣɔ'],
  ];
  for (const [script, latin, ipa] of examples) {
    const reading = karenReading(script);
    assert.ok(reading, script);
    assert.equal(toneless(reading.latin), latin, script);
    if (ipa !== null) assert.equal(reading.ipa, ipa, script);
  }
  // Popular spellings shorten a first syllable with an apostrophe (t'hsee,
  // K'nyaw); by rule every syllable is written out.
  check([
    ['တၢဆံ', 'tuh-hsee', 'tɤ.sʰi'],
    ['ကညီကျိာ်', 'kah-nyaw-kloh²', 'ka.ɲɔ.klo'],
  ]);
});

test('each initial, with the inherent vowel', () => {
  check([
    ['က', 'kah', 'ka'],
    ['ခ', 'khah', 'kʰa'],
    ['ဂ', 'ghah', 'ɣa'],
    ['ဃ', 'xah', 'xa'],
    ['င', 'ngah', 'ŋa'],
    ['စ', 'sah', 'sa'],
    ['ဆ', 'hsah', 'sʰa'],
    ['ဇ', 'zah', 'za'],
    ['ၡ', 'shah', 'ʃa'],
    ['ည', 'nyah', 'ɲa'],
    ['တ', 'tah', 'ta'],
    ['ထ', 'htah', 'tʰa'],
    ['ဒ', 'dah', 'da'],
    ['န', 'nah', 'na'],
    ['ပ', 'pah', 'pa'],
    ['ဖ', 'hpah', 'pʰa'],
    ['ဘ', 'bah', 'ba'],
    ['မ', 'mah', 'ma'],
    ['ယ', 'yah', 'ja'],
    ['ရ', 'rah', 'ra'],
    ['လ', 'lah', 'la'],
    ['ဝ', 'wah', 'wa'],
    ['သ', 'thah', 'θa'],
    ['ဟ', 'hah', 'ha'],
    ['အ', 'ah', 'ʔa'],
    ['ဧ', 'ahhah', 'ʔa'],
  ]);
});

test('each medial, after a letter it follows', () => {
  check([
    ['စှ', 'shgah', 'sɣa'],
    ['ပှ', 'phgah', 'pɣa'],
    ['ကၠ', 'kyah', 'kja'],
    ['ခၠိ', 'khyoh', 'kʰjo'],
    ['ပြ', 'prah', 'pra'],
    ['ကျ', 'klah', 'kla'],
    ['ဘျ', 'blah', 'bla'],
    ['နွ', 'nwah', 'nwa'],
    ['ၡွ', 'shwah', 'ʃwa'],
  ]);
});

test('each vowel sign, and the inherent vowel where none is written', () => {
  check([
    ['တ', 'tah', 'ta'],
    ['တါ', 'tah', 'ta'],
    ['တံ', 'tee', 'ti'],
    ['တၢ', 'tuh', 'tɤ'],
    ['တု', 'tu', 'tɯ'],
    ['တူ', 'too', 'tu'],
    ['တ့', 'tay', 'te'],
    ['တဲ', 'teh', 'tæ'],
    ['တိ', 'toh', 'to'],
    ['တီ', 'taw', 'tɔ'],
  ]);
});

test('each tone mark, after the inherent vowel and after a written one', () => {
  check([
    ['ဘၢ်', 'bah¹', 'ba'],
    ['ဘာ်', 'bah²', 'ba'],
    ['ဘၥ်', 'bah²', 'ba'],
    ['ဘၣ်', 'bah³', 'ba'],
    ['ဘၤ', 'bah⁴', 'ba'],
    ['ဘး', 'bah⁵', 'ba'],
    // ၢ then ၢ်: the vowel with the tone mark, unlike ၢ် alone.
    ['ကစၢၢ်', 'kah-suh¹', 'ka.sɤ'],
    ['ကစၢ်', 'kah-sah¹', 'ka.sa'],
    ['တုၢ်', 'tu¹', 'tɯ'],
    ['မ့ၢ်', 'may¹', 'me'],
    ['လံာ်', 'lee²', 'li'],
    ['ဟ့ၣ်', 'hay³', 'he'],
    ['စ့ၤ', 'say⁴', 'se'],
    ['ပစိၤ', 'pah-soh⁴', 'pa.so'],
  ]);
});

test('the letters stored as two others read as the other spelling', () => {
  check([
    // PWA as ပှ, ၡ typed as ရ with ှ.
    ['ၦၤ', 'phgah⁴', 'pɣa'],
    ['ပှၤ', 'phgah⁴', 'pɣa'],
    ['ရှၢ', 'shuh', 'ʃɤ'],
    ['ၡၢ', 'shuh', 'ʃɤ'],
    ['ရှွ', 'shwah', 'ʃwa'],
  ]);
});

test('real words of the dictionary, and texts of several words keep their separators', () => {
  check([
    ['ကစၢၢ်ဒ့စ့ၤ', 'kah-suh¹-day-say⁴', 'ka.sɤ.de.se'],
    ['တၢ်အီၣ်ဆၣ်ကျီး', 'tah¹-aw³-hsah³-klaw⁵', 'ta.ʔɔ.sʰa.klɔ'],
    ['ကွဲၤလ့လိၤအဒံး ', 'kweh⁴-lay-loh⁴-ah-dee⁵', 'kwæ.le.lo.ʔa.di'],
    ['ဒွဲၣ်ထီၣ်', 'dweh³-htaw³', 'dwæ.tʰɔ'],
    ['ကၠိဖိ', 'kyoh-hpoh', 'kjo.pʰo'],
    ['တၢ  :  တ ', 'tuh : tah', 'tɤ ta'],
    ['ဖှံ,ကပီၤ', 'hphgee,kah-paw⁴', 'pʰɣi ka.pɔ'],
    ['ဆါဒံး ထီ', 'hsah-dee⁵ htaw', 'sʰa.di tʰɔ'],
    ['လၢ\nထီ', 'luh htaw', 'lɤ tʰɔ'],
    [' (တၢ်) ', '(tah¹)', 'ta'],
    ['ထံ၊ ဟံၣ်။', 'htee, hee³.', 'tʰi hi'],
    ['ခံ 2', 'khee 2', 'kʰi'],
    // Latin words standing apart (a part of speech) are kept as they are.
    [
      'ဖှံ,ကပီၤ, (v) ဒွဲၣ်ထီၣ်,မၤကဲၤထီၣ်, (n) တၢ်ကပီၤ',
      'hphgee,kah-paw⁴, (v) dweh³-htaw³,mah⁴-keh⁴-htaw³, (n) tah¹-kah-paw⁴',
      'pʰɣi ka.pɔ dwæ.tʰɔ ma.kæ.tʰɔ ta.ka.pɔ',
    ],
    ['(တၢ်) fixture one', '(tah¹) fixture one', 'ta'],
  ]);
});

test('text the rules cannot read gets no reading', () => {
  const unreadable: [string, string][] = [
    ['', 'empty'],
    [' :: ', 'no Karen letter'],
    ['ကaစ', 'a Latin letter inside a Karen word'],
    ['ကစၢၢ်s', 'Latin letters after a Karen word'],
    ['xကစၢၢ်', 'Latin letters before a Karen word'],
    ['sugar-cane; a kind of plant', 'Latin letters alone'],
    ['ကစၢၢ် ไทย', 'letters of another script'],
    ['ေကၢ', 'the vowel sign E stored before its consonant'],
    ['ကေ', 'the vowel sign E, which Sgaw Karen does not write'],
    ['ျကၢ', 'a medial before its letter'],
    ['ကွျ', 'two medials'],
    ['လျ', 'a medial after a letter it does not follow'],
    ['အွ', 'a medial on the vowel carrier'],
    ['ကိၠ', 'a vowel before the medial'],
    ['ကၤိ', 'a tone mark before the vowel'],
    ['ကုု', 'a sign twice'],
    ['ကိုၣ်', 'two vowels'],
    ['လီ့', 'the vowel ့ after another vowel'],
    ['ကၣ', 'a tone mark without its asat'],
    ['ကာ', 'ာ without the asat'],
    ['ကါ်', 'ါ with an asat'],
    ['ဒ်', 'a letter killed by the asat'],
    ['က္က', 'a stacked letter'],
    ['ၢ', 'a sign alone'],
    ['က ၢ', 'a sign after a space'],
    ['ကၢ\u0301', 'a combining mark of another script'],
    ['၀း', 'the digit zero for the letter ဝ'],
    ['၁၂', 'Myanmar digits'],
    ['ဉ', 'a Burmese letter outside the tables'],
    ['ၥ', 'ၥ as a letter'],
    ['က\u200bစ', 'a zero-width space'],
    ['က\u200cစ', 'a zero-width non-joiner'],
    ['\ufeffကစ', 'a byte-order mark'],
    ['က\u2060', 'a word joiner'],
    ['က\u00ad', 'a soft hyphen'],
    ['က\u0007', 'a control character'],
    ['က\ud800', 'a lone surrogate'],
  ];
  for (const [text, why] of unreadable) assert.equal(karenReading(text), null, why);
});

test('a reading holds only Latin letters, tone numbers and what stood between the words', () => {
  const myanmar = fc.integer({ min: 0x1000, max: 0x109f }).map((c) => String.fromCharCode(c));
  // The letters and signs Sgaw Karen writes, so that many texts can be read.
  const sgaw = fc.constantFrom(...'ကခဂဃငစဆၡညတထဒနပဖဘမယရလဝသဟအဧၦှၠြျွါံၢုူ့ဲိီ်ာၥၣၤး');
  const between = fc.constantFrom(' ', '\n', ',', '(', ')', ':', '-', '.', '1', '\u104a');
  fc.assert(
    fc.property(fc.array(fc.oneof(myanmar, sgaw, sgaw, between), { maxLength: 16 }), (parts) => {
      const reading = karenReading(parts.join(''));
      if (reading === null) return;
      assert.match(reading.latin, /^[a-z¹²³⁴⁵ \-,():.1]+$/);
      assert.doesNotMatch(reading.latin, /^\s|\s$|\s\s/);
      assert.match(reading.ipa, /^[a-zʰɣŋʃɲθʔɤɯæɔ. ]+$/);
    }),
    { numRuns: 5000 },
  );
});

test('the form a Latin query is compared against: letters and digits only, in lower case', () => {
  const formOf = (karen: string) => readingSearchForm(karenReading(karen)!.latin);
  assert.equal(formOf('ထံ'), 'htee');
  assert.ok(formOf('ထံ').startsWith(readingSearchForm('ht')));
  assert.equal(readingSearchForm("H'tee"), 'htee');
  assert.equal(readingSearchForm('Htee¹'), 'htee');
  assert.equal(formOf('ကစၢၢ်'), 'kahsuh');
  assert.equal(formOf('တၢဆံ'), 'tuhhsee');
  assert.equal(formOf('ဆါဒံး ထီ'), 'hsahdeehtaw');
  assert.equal(formOf('ဖှံ,ကပီၤ'), 'hphgeekahpaw');
});

test('the docs print the tables the reading reads by', () => {
  const doc = readFileSync(new URL('../../docs/karen-reading.md', import.meta.url), 'utf8');
  // The tables of the section under `heading`: their rows below the header,
  // as trimmed cells, "(none: ...)" as the empty sign.
  const tables = (heading: string) => {
    const start = doc.indexOf(`\n### ${heading}\n`);
    assert.ok(start >= 0, heading);
    const section = doc.slice(start + 1).split(/\n(?=#)/)[0];
    return section
      .split(/\n(?!\|)/)
      .map((block) => block.split('\n').filter((line) => line.startsWith('|')))
      .filter((rows) => rows.length > 0)
      .map((rows) =>
        rows.slice(2).map((row) =>
          row
            .slice(1, -1)
            .split('|')
            .map((cell) => cell.trim())
            .map((cell) => (cell.startsWith('(none') ? '' : cell)),
        ),
      );
  };
  const plain = (rows: readonly (readonly (string | number)[])[]) => rows.map((row) => [...row]);
  const SUPERSCRIPT: Record<string, number> = { '¹': 1, '²': 2, '³': 3, '⁴': 4, '⁵': 5 };

  const [initials, spelledAs] = tables('Initials');
  assert.deepEqual(initials, plain(INITIALS));
  assert.deepEqual(spelledAs, plain(SPELLED_AS));
  assert.deepEqual(
    tables('Medials')[0].map((row) => row.slice(0, 3)),
    MEDIALS.map((row) => row.slice(0, 3)),
  );
  assert.deepEqual(tables('Vowels')[0], plain(VOWELS));
  assert.deepEqual(
    tables('Tone numbers')[0].map(([mark, number]) => [mark, SUPERSCRIPT[number]]),
    plain(TONE_MARKS),
  );
});
