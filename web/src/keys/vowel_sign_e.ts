// Text typed through the Sgaw Karen layout, kept in Unicode order. The layout
// types the vowel sign E (U+1031) before its consonant, as it is written; it is
// stored after the consonant and the consonant's medials. So a typed E waits
// ("pending") for the next consonant; the consonant is followed by the E at
// once, and medials typed right after slide in before it.

export const VOWEL_SIGN_E = '\u1031';

// The letters a vowel sign E can follow: the consonants of the Myanmar block
// that Sgaw Karen uses (U+1000–U+1021) and the Karen letters sha, Pwo Karen
// tha and pwa.
export function isConsonant(char: string): boolean {
  const c = char.codePointAt(0)!;
  return (c >= 0x1000 && c <= 0x1021) || c === 0x1061 || c === 0x1065 || c === 0x1066;
}

// Medials: ya, ra, wa, ha and Mon la (ျ ြ ွ ှ ၠ).
export function isMedial(char: string): boolean {
  const c = char.codePointAt(0)!;
  return (c >= 0x103b && c <= 0x103e) || c === 0x1060;
}

// True when `text` ends in a consonant, its medials and an E: a medial typed
// now belongs before that E.
function endsWithPlacedE(text: string): boolean {
  const chars = Array.from(text);
  if (chars.pop() !== VOWEL_SIGN_E) return false;
  while (chars.length > 0 && isMedial(chars[chars.length - 1])) chars.pop();
  return chars.length > 0 && isConsonant(chars[chars.length - 1]);
}

export interface Typed {
  // The text before the caret after typing.
  before: string;
  // Whether an E still waits for its consonant.
  pendingE: boolean;
}

// Types `output` (a layout key's text) after `before`, the text up to the
// caret, with `pendingE` telling whether an E typed earlier still waits.
// A second E while one waits is the same E: one is stored.
export function typeKaren(before: string, pendingE: boolean, output: string): Typed {
  let text = before;
  let pending = pendingE;
  for (const char of output) {
    if (char === VOWEL_SIGN_E) {
      pending = true;
    } else if (isMedial(char) && endsWithPlacedE(text)) {
      text = text.slice(0, -1) + char + VOWEL_SIGN_E;
    } else if (pending && isConsonant(char)) {
      text += char + VOWEL_SIGN_E;
      pending = false;
    } else {
      text += char;
    }
  }
  return { before: text, pendingE: pending };
}

// Where a waiting E goes when it gets no consonant (the field loses the focus,
// the layout is turned off): at `caret` in `value`, or, when a consonant and
// its medials follow the caret, after them, so that it is never stored before
// a consonant.
export function pendingEPosition(value: string, caret: number): number {
  let at = caret;
  const next = value.codePointAt(at);
  if (next === undefined || !isConsonant(String.fromCodePoint(next))) return at;
  at += next > 0xffff ? 2 : 1;
  while (at < value.length && isMedial(value[at])) at++;
  return at;
}
