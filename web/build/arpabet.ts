// ARPAbet (the notation of the CMU Pronouncing Dictionary) to a broad US IPA
// transcription, as learners' dictionaries print it: /əˈbændən/, /ˈbʌtn̩/.
//
// ARPAbet marks stress on the vowel (AE1); IPA marks it before the stressed
// syllable, so the mark moves left over the consonants that begin that
// syllable: the longest run before the vowel that can begin an English word
// ("str" in "abstract", but only "r" of "ksr" in "x-ray"). A word of one
// syllable carries no mark (/laɪt/). Unstressed AH and ER are the reduced
// vowels ə and ɚ. "AH0 L" after a consonant other than l, r, w and j, and
// "AH0 N" after a t, d, s or z that follows a vowel, are the syllabic l̩ and
// n̩ ("bottle", "button", "lesson"; "abandon" keeps its ə after "nd").

export class ArpabetError extends Error {}

const VOWELS: Record<string, string | [stressed: string, unstressed: string]> = {
  AA: 'ɑ',
  AE: 'æ',
  AH: ['ʌ', 'ə'],
  AO: 'ɔ',
  AW: 'aʊ',
  AY: 'aɪ',
  EH: 'ɛ',
  ER: ['ɝ', 'ɚ'],
  EY: 'eɪ',
  IH: 'ɪ',
  IY: 'i',
  OW: 'oʊ',
  OY: 'ɔɪ',
  UH: 'ʊ',
  UW: 'u',
};

const SYLLABIC = '\u0329';

// The syllabic consonants of the full ARPAbet set (the CMU data writes "AH0 L"
// instead, which is handled apart).
const SYLLABIC_CONSONANTS: Record<string, string> = {
  EL: 'l' + SYLLABIC,
  EM: 'm' + SYLLABIC,
  EN: 'n' + SYLLABIC,
};

const CONSONANTS: Record<string, string> = {
  B: 'b',
  CH: 'tʃ',
  D: 'd',
  DH: 'ð',
  F: 'f',
  G: 'ɡ',
  HH: 'h',
  JH: 'dʒ',
  K: 'k',
  L: 'l',
  M: 'm',
  N: 'n',
  NG: 'ŋ',
  P: 'p',
  R: 'r',
  S: 's',
  SH: 'ʃ',
  T: 't',
  TH: 'θ',
  V: 'v',
  W: 'w',
  Y: 'j',
  Z: 'z',
  ZH: 'ʒ',
};

// Consonant clusters that begin English words (single consonants apart from
// NG, which all do).
const ONSETS = new Set(
  (
    'P R,P L,B R,B L,T R,D R,K R,K L,G R,G L,F R,F L,TH R,SH R,T W,D W,K W,G W,TH W,S W,' +
    'S P,S T,S K,S M,S N,S L,S F,S P R,S T R,S K R,S P L,S K W,S K Y,' +
    'P Y,B Y,F Y,V Y,M Y,K Y,G Y,HH Y'
  ).split(','),
);

const canBegin = (consonants: string[]) =>
  consonants.length === 0 ||
  (consonants.length === 1 ? consonants[0] !== 'NG' : ONSETS.has(consonants.join(' ')));

interface Phone {
  symbol: string;
  stress: number | null; // 0, 1 or 2 for a vowel; null for a consonant
}

function parse(phones: string): Phone[] {
  const list = phones.trim().split(/\s+/);
  if (list.length === 1 && list[0] === '') throw new ArpabetError('no phones');
  return list.map((phone) => {
    const m = /^([A-Z]+)([012])?$/.exec(phone);
    const symbol = m?.[1] ?? '';
    if (m && symbol in VOWELS && m[2] !== undefined) return { symbol, stress: Number(m[2]) };
    if (m && (symbol in CONSONANTS || symbol in SYLLABIC_CONSONANTS) && m[2] === undefined)
      return { symbol, stress: symbol in SYLLABIC_CONSONANTS ? 0 : null };
    throw new ArpabetError(`"${phone}" is not an ARPAbet phone`);
  });
}

const isConsonant = (p: Phone | undefined) => p !== undefined && p.stress === null;

// "AH0 L" or "AH0 N" at `i` said as a syllabic consonant.
function syllabicAt(phones: Phone[], i: number): boolean {
  const [before, ah, next, after] = [phones[i - 1], phones[i], phones[i + 1], phones[i + 2]];
  if (ah.symbol !== 'AH' || ah.stress !== 0 || !isConsonant(before) || !next) return false;
  if (after !== undefined && !isConsonant(after)) return false;
  if (next.symbol === 'L') return !['L', 'R', 'W', 'Y'].includes(before.symbol);
  return (
    next.symbol === 'N' &&
    ['T', 'D', 'S', 'Z'].includes(before.symbol) &&
    !isConsonant(phones[i - 2])
  );
}

/** The IPA of an ARPAbet transcription ("AH0 B AE1 N D AH0 N" gives "əˈbændən"). */
export function arpabetToIpa(phones: string): string {
  const list = parse(phones);
  // Each syllable's nucleus: its position in `list`, and its stress.
  const out: string[] = [];
  const nuclei: { at: number; stress: number }[] = [];
  for (let i = 0; i < list.length; i++) {
    const { symbol, stress } = list[i];
    if (stress === null) {
      out.push(CONSONANTS[symbol]);
    } else if (syllabicAt(list, i)) {
      out.push(CONSONANTS[list[i + 1].symbol] + SYLLABIC);
      // The consonant is this syllable's nucleus; it stands in for both phones.
      nuclei.push({ at: out.length - 1, stress: 0 });
      list.splice(i, 1);
    } else if (symbol in SYLLABIC_CONSONANTS) {
      out.push(SYLLABIC_CONSONANTS[symbol]);
      nuclei.push({ at: out.length - 1, stress: 0 });
    } else {
      const vowel = VOWELS[symbol];
      out.push(typeof vowel === 'string' ? vowel : vowel[stress > 0 ? 0 : 1]);
      nuclei.push({ at: out.length - 1, stress });
    }
  }
  if (nuclei.length < 2) return out.join('');

  // `out` and `list` now line up one to one: walk back from each stressed
  // nucleus over the consonants its syllable may begin with.
  const marks = new Map<number, string>();
  nuclei.forEach(({ at, stress }, n) => {
    if (stress === 0) return;
    const previous = n === 0 ? -1 : nuclei[n - 1].at;
    let start = at;
    while (start - 1 > previous && canBegin(list.slice(start - 1, at).map((p) => p.symbol)))
      start--;
    marks.set(start, stress === 1 ? 'ˈ' : 'ˌ');
  });
  return out.map((ipa, i) => (marks.get(i) ?? '') + ipa).join('');
}
