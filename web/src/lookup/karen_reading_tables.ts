// The tables of the Latin reading of Sgaw Karen (karen_reading.ts reads by
// them, docs/karen-reading.md prints them): Wiktionary's "S'gaw Karen
// transliteration" for the initials, Wikipedia's "S'gaw Karen alphabet" for
// the medials and vowels, and a tone number of our own for each tone mark,
// since the sources agree on no tone marking. The IPA is toneless.

/** [letter, Latin, IPA] */
export const INITIALS: readonly (readonly [string, string, string])[] = [
  ['က', 'k', 'k'],
  ['ခ', 'kh', 'kʰ'],
  ['ဂ', 'gh', 'ɣ'],
  ['ဃ', 'x', 'x'],
  ['င', 'ng', 'ŋ'],
  ['စ', 's', 's'],
  ['ဆ', 'hs', 'sʰ'],
  ['ဇ', 'z', 'z'],
  ['ၡ', 'sh', 'ʃ'],
  ['ည', 'ny', 'ɲ'],
  ['တ', 't', 't'],
  ['ထ', 'ht', 'tʰ'],
  ['ဒ', 'd', 'd'],
  ['န', 'n', 'n'],
  ['ပ', 'p', 'p'],
  ['ဖ', 'hp', 'pʰ'],
  ['ဘ', 'b', 'b'],
  ['မ', 'm', 'm'],
  ['ယ', 'y', 'j'],
  ['ရ', 'r', 'r'],
  ['လ', 'l', 'l'],
  ['ဝ', 'w', 'w'],
  ['သ', 'th', 'θ'],
  ['ဟ', 'h', 'h'],
  // The vowel carrier: a syllable that begins with its vowel.
  ['အ', '', 'ʔ'],
  ['ဧ', 'ahh', 'ʔ'],
];

/**
 * Letters stored as two others: the Sgaw letter PWA (U+1066), which Karen
 * text also writes ပှ, and ၡ typed as ရ with the medial ှ. Each reads as the
 * other spelling does.
 */
export const SPELLED_AS: readonly (readonly [string, string])[] = [
  ['ၦ', 'ပှ'],
  ['ရှ', 'ၡ'],
];

/** [sign, Latin, IPA, the letters it follows] */
export const MEDIALS: readonly (readonly [string, string, string, string])[] = [
  ['ှ', 'hg', 'ɣ', 'စဆပဖဘမ'],
  ['ၠ', 'y', 'j', 'ကခပဖဘမ'],
  ['ြ', 'r', 'r', 'ကခဂဃငစဆဇၡညတထဒနပဖဘမလသဟ'],
  ['ျ', 'l', 'l', 'ကခပဖဘမ'],
  ['ွ', 'w', 'w', 'ကခဂဃငစဆဇၡညတထဒနပဖဘမယရလသဟ'],
];

/** [sign, Latin, IPA]; the empty sign is the inherent vowel, read where none is written. */
export const VOWELS: readonly (readonly [string, string, string])[] = [
  ['', 'ah', 'a'],
  ['ါ', 'ah', 'a'],
  ['ံ', 'ee', 'i'],
  ['ၢ', 'uh', 'ɤ'],
  ['ု', 'u', 'ɯ'],
  ['ူ', 'oo', 'u'],
  ['့', 'ay', 'e'],
  ['ဲ', 'eh', 'æ'],
  ['ိ', 'oh', 'o'],
  ['ီ', 'aw', 'ɔ'],
];

/**
 * [mark, number]: each tone mark's number, written as a superscript after its
 * syllable. A number names a mark, not a pitch. ၥ် is the falling mark ာ် as
 * the newer orthography types it. A syllable with no mark gets no number.
 */
export const TONE_MARKS: readonly (readonly [string, number])[] = [
  ['ၢ်', 1],
  ['ာ်', 2],
  ['ၥ်', 2],
  ['ၣ်', 3],
  ['ၤ', 4],
  ['း', 5],
];

/** The numbers with their marks, for a legend: "¹ ၢ်", ... */
export const TONE_LEGEND: readonly (readonly [number, string])[] = [
  [1, 'ၢ်'],
  [2, 'ာ်'],
  [3, 'ၣ်'],
  [4, 'ၤ'],
  [5, 'း'],
];
