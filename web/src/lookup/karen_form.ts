// The matching form of Karen text: spellings that show the same match as one,
// while the stored text stays what is shown and copied. The form is the text
// with the zero-width characters removed, lower-cased, the look-alikes made
// one letter (the digit ၀ as the letter ဝ, ၦ as ပှ, ၥ as ာ: the 2025
// orthography writes ၥ် for ာ်, and Sgaw Karen uses ၥ nowhere else), the
// signs after each letter in one order, a sign typed twice once where twice
// can mean nothing else, then NFC.

const INVISIBLE = /[\u200B-\u200D\u2060\uFEFF]/g;
const NEEDS_WORK = /[\u1000-\u109F\u200B-\u200D\u2060\uFEFF]/;

// The order of the signs after a letter, as Sgaw Karen text stores them:
// medials ျ ြ ွ ှ ၠ, the vowel ေ, the upper vowels (ံ among them: လွံၢ်), the
// lower vowels, the tone mark ့ (after the vowels, before ၢ: လီ့, မ့ၢ်), ါ ာ ၢ
// (ၢ after the vowels: တုၢ်), the tone marks ၣ ၤ, း, and the asat last, after
// the sign it kills. 0: no sign.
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

// Signs of one rank sort by code point where their order cannot show (marks
// stacked above or below the letter). The signs written after it, ါ ာ ၢ and
// ၣ ၤ, keep the order typed: it shows, and it tells the vowel from the tone
// mark, the sign that the asat follows (ၢာ် is the vowel ၢ with the tone ာ်).
const TYPED_ORDER_RANKS = new Set([10, 11]);

// ၢ and ာ are vowel signs and, with the asat, tone marks, so a syllable can
// hold either twice: ကစၢၢ် (mountain) is the vowel ၢ with the tone ၢ်, not
// ကစၢ် (of ကစၢ်ယွၤ, God). Any other sign twice in one syllable is one sign
// typed twice: a syllable holds each medial, vowel sign and tone mark once.
const MAY_REPEAT = new Set([0x102c, 0x1062]);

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
// order, repeats dropped; the stretches that need neither are copied as they are.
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
      signs.sort(signOrder);
      out += text.slice(copied, i) + (pwa ? '\u1015' : '');
      let last = -1;
      for (const sign of signs) {
        if (sign !== last || MAY_REPEAT.has(sign)) out += String.fromCharCode(sign);
        last = sign;
      }
      copied = end;
    }
    i = end;
  }
  return copied === 0 ? text : out + text.slice(copied);
}

// Negative when sign `a` goes before `b`; 0 for signs that keep the order typed
// (Array.prototype.sort is stable).
function signOrder(a: number, b: number): number {
  const rank = rankOf(a);
  return rank - rankOf(b) || (TYPED_ORDER_RANKS.has(rank) ? 0 : a - b);
}

// Whether the signs text[from, end) are in order, without a sign twice that
// the form keeps once, and without ၥ.
function inOrder(text: string, from: number, end: number): boolean {
  for (let k = from; k < end; k++) {
    const c = text.charCodeAt(k);
    if (c === THA) return false;
    if (k === from) continue;
    const before = text.charCodeAt(k - 1);
    if (before === c ? !MAY_REPEAT.has(c) : signOrder(before, c) > 0) return false;
  }
  return true;
}
