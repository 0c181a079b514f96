// The Latin reading of Sgaw Karen text, derived from the script by rule, with
// its IPA. The text is read syllable by syllable, each one an initial letter,
// an optional medial, an optional vowel sign (none: the inherent vowel) and an
// optional tone mark, in the order Unicode stores them; the tables are in
// karen_reading_tables.ts. The syllables of a word are joined by "-" in the
// reading and "." in the IPA. White space between words reads as one space,
// the section marks ၊ ။ as "," and ".", other punctuation and ASCII digits as
// they are.
//
// A text the rules cannot read gets no reading rather than a guess: a letter
// outside the tables (Latin letters, Myanmar digits, which stand for look-alike
// letters in some spellings), a sign with no letter before it or out of its
// place (legacy font encodings store ေ before its consonant and medials in
// the order they are drawn), a sign twice, an invisible or control character.
// Nothing here reads the matching form (karen_form.ts): spellings the lookup
// treats as one may read differently.
import { INITIALS, MEDIALS, SPELLED_AS, TONE_MARKS, VOWELS } from './karen_reading_tables';

export interface KarenReading {
  /** In Latin letters, a superscript tone number after each marked syllable: "kah-suh¹". */
  latin: string;
  /** In the IPA, without tones: "ka.sɤ". */
  ipa: string;
}

const BLOCK = 0x1000;
const BLOCK_SIZE = 0xa0;
const ASAT = 0x103a;
const MEDIAL_HA = 0x103e;

interface Sound {
  latin: string;
  ipa: string;
}
interface Medial extends Sound {
  after: Set<number>;
}

const code = (letter: string) => letter.charCodeAt(0) - BLOCK;
const initials: (Sound | undefined)[] = new Array(BLOCK_SIZE);
const medials: (Medial | undefined)[] = new Array(BLOCK_SIZE);
const vowels: (Sound | undefined)[] = new Array(BLOCK_SIZE);
// By the mark's first sign: the number of the mark alone (ၤ, း) and of the
// mark with the asat after it (ၢ်, ာ်, ၥ်, ၣ်).
const toneAlone = new Uint8Array(BLOCK_SIZE);
const toneWithAsat = new Uint8Array(BLOCK_SIZE);

for (const [letter, latin, ipa] of INITIALS) initials[code(letter)] = { latin, ipa };
for (const [sign, latin, ipa, after] of MEDIALS)
  medials[code(sign)] = { latin, ipa, after: new Set(Array.from(after, code)) };
const inherent: Sound = { latin: VOWELS[0][1], ipa: VOWELS[0][2] };
for (const [sign, latin, ipa] of VOWELS) if (sign !== '') vowels[code(sign)] = { latin, ipa };
for (const [mark, tone] of TONE_MARKS) {
  if (mark.length === 1) toneAlone[code(mark)] = tone;
  else toneWithAsat[code(mark)] = tone;
}
// The two-letter spellings: a letter that reads as another letter with its
// medial (ၦ as ပှ), and a letter with a medial that reads as another letter
// (ရှ as ၡ).
const readAsWithMedial = new Map<number, [number, number]>();
const readAsLetter = new Map<number, number>();
for (const [letter, as] of SPELLED_AS) {
  if (letter.length === 1) readAsWithMedial.set(code(letter), [code(as[0]), code(as[1])]);
  else readAsLetter.set(code(letter[0]) * BLOCK_SIZE + code(letter[1]), code(as));
}

const SUPERSCRIPT = ['', '¹', '²', '³', '⁴', '⁵'];

// Between words: white space (not U+FEFF, which JavaScript counts as space
// but is invisible), punctuation, symbols and ASCII digits, none of the
// Myanmar block but its section marks.
const SEPARATOR = /^(?![\u1000-\u109f\ufeff])[\s\p{P}\p{S}0-9]$/u;
const SECTION_MARKS: Record<string, string> = { '\u104a': ',', '\u104b': '.' };
// A word in Latin letters (with their combining accents), such as the part of
// speech "(v)" in a meaning; it is kept as it is.
const LATIN_WORD = /\p{Script=Latin}(?:\p{Script=Latin}|[\u0300-\u036f])*/uy;

const at = (text: string, i: number) => (i < text.length ? text.charCodeAt(i) - BLOCK : -1);
const inBlock = (c: number) => c >= 0 && c < BLOCK_SIZE;
const startsKaren = (text: string, i: number) =>
  inBlock(at(text, i)) && SECTION_MARKS[text[i]] === undefined;

// The syllable read last, and where it ends (-1: none could be read).
let syllableLatin = '';
let syllableIpa = '';

function readSyllable(text: string, start: number): number {
  let i = start;
  let letter = at(text, i++);
  let medial: Medial | undefined;
  const withMedial = readAsWithMedial.get(letter);
  if (withMedial !== undefined) {
    [letter, medial] = [withMedial[0], medials[withMedial[1]]];
  } else {
    const next = at(text, i);
    const single = inBlock(next) ? readAsLetter.get(letter * BLOCK_SIZE + next) : undefined;
    if (single !== undefined) {
      letter = single;
      i++;
    }
  }
  const initial = initials[letter];
  if (initial === undefined) return -1;

  let c = at(text, i);
  const written = inBlock(c) ? medials[c] : undefined;
  if (written !== undefined) {
    if (medial !== undefined || !written.after.has(letter)) return -1;
    medial = written;
    c = at(text, ++i);
  }

  let vowel = inherent;
  // ၢ before the asat is the tone mark ၢ်, not the vowel ၢ.
  const sign = inBlock(c) ? vowels[c] : undefined;
  if (sign !== undefined && !(toneWithAsat[c] > 0 && at(text, i + 1) === ASAT - BLOCK)) {
    vowel = sign;
    c = at(text, ++i);
  }

  let tone = 0;
  if (inBlock(c)) {
    if (toneWithAsat[c] > 0 && at(text, i + 1) === ASAT - BLOCK) {
      tone = toneWithAsat[c];
      i += 2;
    } else if (toneAlone[c] > 0) {
      tone = toneAlone[c];
      i++;
    }
  }

  syllableLatin = initial.latin + (medial?.latin ?? '') + vowel.latin + SUPERSCRIPT[tone];
  syllableIpa = initial.ipa + (medial?.ipa ?? '') + vowel.ipa;
  return i;
}

/** The reading of `text` (one or more Karen words), or null where the rules cannot read it. */
export function karenReading(text: string): KarenReading | null {
  let latin = '';
  let ipa = '';
  // What stands between the last syllable and the next: separators and Latin
  // words, or nothing (the next syllable is of the same word).
  let between = '';
  let syllables = 0;
  let afterSyllable = false;
  let i = 0;
  while (i < text.length) {
    if (startsKaren(text, i)) {
      const end = readSyllable(text, i);
      if (end < 0) return null;
      if (afterSyllable) {
        latin += '-';
        ipa += '.';
      } else {
        latin += between;
        if (syllables > 0) ipa += ' ';
      }
      latin += syllableLatin;
      ipa += syllableIpa;
      between = '';
      syllables++;
      afterSyllable = true;
      i = end;
      continue;
    }
    LATIN_WORD.lastIndex = i;
    if (LATIN_WORD.test(text)) {
      // A Latin word stands apart from the Karen ones: touching one, it is
      // no label but letters mixed into a Karen word.
      if (afterSyllable || startsKaren(text, LATIN_WORD.lastIndex)) return null;
      between += text.slice(i, LATIN_WORD.lastIndex);
      i = LATIN_WORD.lastIndex;
      continue;
    }
    const character = String.fromCodePoint(text.codePointAt(i)!);
    let shown = SECTION_MARKS[character];
    if (shown === undefined) {
      if (!SEPARATOR.test(character)) return null;
      shown = /\s/.test(character) ? ' ' : character;
    }
    // Runs of white space read as one space; none before the first word.
    if (shown !== ' ' || (between !== '' ? !between.endsWith(' ') : latin !== '')) between += shown;
    afterSyllable = false;
    i += character.length;
  }
  if (syllables === 0) return null;
  return { latin: latin + between.trimEnd(), ipa };
}

/**
 * The form a query in Latin letters is compared against: `text` (a reading,
 * or a query) in lower case with everything but the letters a-z and the
 * digits 0-9 removed (tone numbers, syllable marks, spaces, apostrophes,
 * punctuation). ထံ reads "htee" and has the form "htee"; the query "H'tee"
 * has the same.
 */
export function readingSearchForm(text: string): string {
  return text.toLowerCase().replace(/[^a-z0-9]+/g, '');
}
