// The matching form of Karen text: spellings that show the same match as one,
// while the stored text stays what is shown and copied. The form is the text
// with the zero-width characters removed, lower-cased, the look-alikes made
// one letter (the digit ၀ as the letter ဝ, ၦ as ပှ, ၥ as ာ: the 2025
// orthography writes ၥ် for ာ်, and Sgaw Karen uses ၥ nowhere else), the
// signs after each letter in one order and each sign once, then NFC.

const INVISIBLE = /[\u200B-\u200D\u2060\uFEFF]/g;
const NEEDS_WORK = /[\u1000-\u109F\u200B-\u200D\u2060\uFEFF]/;

// The order of the signs after a letter, as Sgaw Karen text stores them:
// medials ျ ြ ွ ှ ၠ, the vowel ေ, the upper vowels (ံ among them: လွံၢ်), the
// lower vowels, the tone mark ့ (after the vowels, before ၢ: လီ့, မ့ၢ်), ါ ာ ၢ
// (ၢ after the vowels: တုၢ်), the tone marks ၣ ၤ, း, and the asat last, after
// the sign it kills. Signs of one rank sort by code point. 0: no sign.
const RANK = new Uint8Array(0xb0);
const ORDER: [number, number[]][] = [
  [1, [0x103b]],
  [2, [0x103c]],
  [3, [0x103d]],
  [4, [0x103e]],
  [5, [0x1060]],
  [6, [0x1031]],
  [7, [0x102d, 0x102e, 0x1032, 0x1036]],
  [8, [0x102f, 0x1030]],
  [9, [0x1037]],
  [10, [0x102b, 0x102c, 0x1062]],
  [11, [0x1063, 0x1064]],
  [12, [0x1038]],
  [13, [0x103a]],
];
for (const [rank, signs] of ORDER) for (const sign of signs) RANK[sign - 0x1000] = rank;

const rankOf = (c: number) => (c >= 0x1000 && c < 0x10b0 ? RANK[c - 0x1000] : 0);
const PWA = 0x1066;
const THA = 0x1065;
const DIGIT_ZERO = 0x1040;

const isSign = (c: number) => rankOf(c) > 0 || c === THA;

/** The matching form of `text` (a query or a record's Karen text). */
export function karenForm(text: string): string {
  if (!NEEDS_WORK.test(text)) return text.toLowerCase().normalize('NFC');
  return formSigns(text.replace(INVISIBLE, '').toLowerCase()).normalize('NFC');
}

// Joins the texts of a file, which no text holds (or the texts are taken one by one).
const SEPARATOR = '\uFFFF';

/**
 * The matching forms of many texts, as `texts.map(karenForm)`: computed over
 * the texts joined, so that the engine's own string functions do most of the
 * work in a few calls. The separator is no sign, has no case and composes
 * with nothing, so no text's form reaches into the next.
 */
export function karenForms(texts: readonly string[]): string[] {
  const forms = karenForm(texts.join(SEPARATOR)).split(SEPARATOR);
  return forms.length === texts.length ? forms : texts.map(karenForm);
}

// `text` with the look-alikes made one and the signs after each letter in
// order and once; the stretches that need neither are copied as they are.
function formSigns(text: string): string {
  let out = '';
  let copied = 0;
  let i = 0;
  while (i < text.length) {
    const c = text.charCodeAt(i);
    if (c === DIGIT_ZERO) {
      out += text.slice(copied, i) + '\u101d';
      copied = ++i;
      continue;
    }
    const pwa = c === PWA;
    if (!pwa && !isSign(c)) {
      i++;
      continue;
    }
    const from = pwa ? i + 1 : i;
    let end = from;
    while (end < text.length && isSign(text.charCodeAt(end))) end++;
    if (pwa || !inOrder(text, from, end)) {
      const signs: number[] = pwa ? [0x103e] : [];
      for (let k = from; k < end; k++) {
        const sign = text.charCodeAt(k);
        signs.push(sign === THA ? 0x102c : sign);
      }
      signs.sort((a, b) => rankOf(a) - rankOf(b) || a - b);
      out += text.slice(copied, i) + (pwa ? '\u1015' : '');
      let last = -1;
      for (const sign of signs) if (sign !== last) out += String.fromCharCode((last = sign));
      copied = end;
    }
    i = end;
  }
  return copied === 0 ? text : out + text.slice(copied);
}

// Whether the signs text[from, end) are in order, each once, and without ၥ.
function inOrder(text: string, from: number, end: number): boolean {
  for (let k = from; k < end; k++) {
    const c = text.charCodeAt(k);
    if (c === THA) return false;
    if (k === from) continue;
    const before = text.charCodeAt(k - 1);
    const order = rankOf(before) - rankOf(c) || before - c;
    if (order >= 0) return false;
  }
  return true;
}
