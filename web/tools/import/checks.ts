// Checks of single text values as they stand. Nothing here changes a value:
// each check reports what it found and the record is kept as it was given.
//
// Every field: a combining sign or medial at the start, invisible format
// characters, control characters, and text that was decoded with the wrong
// encoding somewhere before us. Karen fields also: no Myanmar-script letter at
// all, and the signs of text typed for a legacy (non-Unicode) font:
// - Zawgyi-style fonts reuse the Myanmar block in visual order: the vowel sign
//   E (U+1031) is stored before its consonant, so it begins a word, stands in
//   front of a medial or follows a sign (a tone mark, an asat, a vowel sign)
//   where in Unicode order only its consonant, that consonant's medials or a
//   stacked consonant can precede it; the virama U+1039 serves as the visible
//   killer, so it is followed by no letter; glyph variants sit on code points
//   that Sgaw Karen never uses (U+1033, U+1034, U+105A and U+1067 to U+109F:
//   other languages' letters, vowels, tones and digits); digits stand in for
//   look-alike letters (zero for wa), so a digit carries a combining sign.
// - ASCII-mapped Karen and Burmese fonts (the kind where "w>rH" is drawn as
//   Karen) leave a Karen field with Latin letters mixed with symbols such as
//   > < { } | ~ ^ or with a capital inside a lower-case word.
// - UTF-8 read as Windows-1252 turns Myanmar text into "á€..." and Latin
//   accents into "Ã©"; an earlier lossy conversion leaves U+FFFD.
import { wellFormed } from '../../build/data';
import type { Finding, Kind, Location } from './findings';

export type Script = 'english' | 'karen';

export const MYANMAR_LETTER = /(?=[\u1000-\u109F])\p{L}/u;
const MYANMAR_LETTER_AT = /^(?=[\u1000-\u109F])\p{L}/u;
const MARK = /^\p{M}/u;
const INVISIBLE = /^[\p{Cf}\u034F\u115F\u1160\u3164\uFFA0]$/u;
const CONTROL = /^\p{Cc}$/u;
const NOT_SGAW_KAREN = /^[\u1033\u1034\u105A\u1067-\u109F]$/u;
const MYANMAR_DIGIT = /^[\u1040-\u1049]$/u;
// Consonants of Sgaw Karen and of the Burmese and Pali words Karen text
// carries (a stacked consonant ends in one of these as well), and the medials
// ya, ra, wa, ha and Sgaw Karen's la (U+1060).
const CONSONANT = /^[\u1000-\u1021\u103F\u1050\u1051\u1061\u1065\u1066]$/u;
const MEDIAL = /^[\u103B-\u103E\u1060]$/u;
const WORD_EDGE = /^[^\u1000-\u109F]$/u;
const FONT_SYMBOL = /[A-Za-z][<>{}|~^`\\@#$%&*=+]|[<>{}|~^`\\@#$%&*=+][A-Za-z]|[a-z][A-Z][a-z]/;
const MOJIBAKE = /á[\u0080-\u0082\u20AC\u201A]|[ÂÃ][\u0080-\u00BF]/;

const NAMES: Record<number, string> = {
  0x00ad: 'SOFT HYPHEN',
  0x200b: 'ZERO WIDTH SPACE',
  0x200c: 'ZERO WIDTH NON-JOINER',
  0x200d: 'ZERO WIDTH JOINER',
  0x200e: 'LEFT-TO-RIGHT MARK',
  0x200f: 'RIGHT-TO-LEFT MARK',
  0x2060: 'WORD JOINER',
  0xfeff: 'ZERO WIDTH NO-BREAK SPACE (byte-order mark)',
};

export function codePoint(c: string): string {
  const cp = c.codePointAt(0)!;
  const hex = `U+${cp.toString(16).toUpperCase().padStart(4, '0')}`;
  return NAMES[cp] ? `${hex} ${NAMES[cp]}` : hex;
}

/** A value as it appears in a message: quoted, and cut short when long. */
export function quote(value: string): string {
  const chars = Array.from(value);
  const shown = JSON.stringify(chars.length > 40 ? `${chars.slice(0, 40).join('')}…` : value);
  // Invisible characters written as escapes, so that the message shows them.
  return Array.from(shown, (c) =>
    INVISIBLE.test(c) ? `\\u${c.codePointAt(0)!.toString(16).padStart(4, '0')}` : c,
  ).join('');
}

// "U+200B ZERO WIDTH SPACE at character 3, U+200B ... at character 9".
function positions(found: [string, number][]): string {
  const shown = found.slice(0, 5).map(([c, i]) => `${codePoint(c)} at character ${i + 1}`);
  return found.length > 5 ? `${shown.join(', ')} and ${found.length - 5} more` : shown.join(', ');
}

/** The findings for one value of a record; `script` says which language the field holds. */
export function checkValue(value: string, at: Location, script: Script): Finding[] {
  const findings: Finding[] = [];
  const warn = (kind: Kind, message: string) =>
    findings.push({ kind, severity: 'warning', at, message });
  const chars = Array.from(value);

  // A JSON escape can carry half of a surrogate pair; no data file may hold
  // one (the build refuses it), so the record cannot be used.
  if (!wellFormed(value)) {
    findings.push({
      kind: 'ill-formed',
      severity: 'error',
      at,
      message: `${quote(value)} holds a lone surrogate, not well-formed Unicode`,
    });
  }

  const first = chars.find((c) => !/\s/u.test(c));
  if (first !== undefined && MARK.test(first)) {
    warn(
      'leading-mark',
      `${quote(value)} begins with ${codePoint(first)}, a sign that belongs after a letter`,
    );
  }

  const invisible: [string, number][] = [];
  const control: [string, number][] = [];
  chars.forEach((c, i) => {
    if (INVISIBLE.test(c)) invisible.push([c, i]);
    else if (CONTROL.test(c) && c !== '\n' && !(c === '\r' && chars[i + 1] === '\n'))
      control.push([c, i]);
  });
  if (invisible.length) warn('invisible', `${quote(value)} holds ${positions(invisible)}`);
  if (control.length) warn('control', `${quote(value)} holds ${positions(control)}`);

  const broken: string[] = [];
  if (MOJIBAKE.test(value)) broken.push('looks like UTF-8 text read as Windows-1252');
  if (value.includes('\uFFFD')) broken.push('holds U+FFFD, text lost in an earlier conversion');

  if (script === 'karen') {
    if (!MYANMAR_LETTER.test(value)) {
      warn(
        'no-myanmar-letter',
        value.trim() === '' ? 'empty Karen text' : `${quote(value)} has no Myanmar-script letter`,
      );
      const token = value.split(/\s+/).find((t) => FONT_SYMBOL.test(t));
      if (token !== undefined) {
        broken.push(
          `Latin letters mixed with symbols (${quote(token)}), as typed for an ASCII-mapped Karen or Burmese font`,
        );
      }
    }
    broken.push(...legacyMyanmarSigns(chars));
  }
  if (broken.length) warn('legacy-encoding', `${quote(value)}: ${broken.join('; ')}`);
  return findings;
}

// The Zawgyi-style signs described at the top, each named once.
function legacyMyanmarSigns(chars: string[]): string[] {
  const signs = new Set<string>();
  chars.forEach((c, i) => {
    const before = chars[i - 1];
    const after = chars[i + 1];
    if (c === '\u1031') {
      if (before === undefined || WORD_EDGE.test(before)) {
        signs.add(
          'U+1031 (vowel sign E) begins a word: stored before its consonant, in visual order',
        );
      } else if (!CONSONANT.test(before) && !MEDIAL.test(before)) {
        signs.add(
          `U+1031 (vowel sign E) follows ${codePoint(before)}, not a consonant or medial: stored before its consonant, in visual order`,
        );
      } else if (after !== undefined && MEDIAL.test(after)) {
        signs.add('U+1031 (vowel sign E) stands before a medial: stored in visual order');
      }
    } else if (c === '\u1039' && (after === undefined || !MYANMAR_LETTER_AT.test(after))) {
      signs.add('U+1039 (virama) is followed by no letter: used as the visible killer');
    } else if (NOT_SGAW_KAREN.test(c)) {
      signs.add(`${codePoint(c)} is not a Sgaw Karen character: a glyph variant of a legacy font`);
    } else if (MYANMAR_DIGIT.test(c) && after !== undefined && MARK.test(after)) {
      signs.add(`the digit ${codePoint(c)} carries a sign: a digit typed for a look-alike letter`);
    }
  });
  return [...signs];
}
