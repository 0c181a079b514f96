// The keys of the on-screen Karen key panel. The page build computes them from
// the Karen headwords of the data file it packs (build/karen_keys.ts) and
// writes them into the page script in place of __LEXIVANE_KAREN_KEYS__; where
// the script was not built that way (unit tests) the panel has no letter keys.

export interface KarenKey {
  // The character the key inserts.
  char: string;
  // The character's Unicode name in plain words, e.g. "Myanmar vowel sign i".
  name: string;
}

// Consonants (in the order the file's groups begin), then medials, vowel
// signs and tone marks, then digits and the remaining signs. Empty groups are
// left out.
export type KarenKeySet = KarenKey[][];

const COMBINING = /^\p{M}/u;

// What a key that types `text` shows: a combining sign sits on a dotted
// circle (U+25CC).
export const keyLabel = (text: string) => (COMBINING.test(text) ? '\u25CC' + text : text);

declare const __LEXIVANE_KAREN_KEYS__: KarenKeySet | undefined;

export const KAREN_KEYS: KarenKeySet =
  typeof __LEXIVANE_KAREN_KEYS__ === 'undefined' ? [] : __LEXIVANE_KAREN_KEYS__;

// What the panel needs to draw the Sgaw Karen layout (sgaw_karen_layout.ts)
// that the page does not hold itself, also computed at build time.
export interface KarenLayoutData {
  // The plain-words Unicode name of every character the layout types.
  names: Record<string, string>;
  // Keys for the characters the data's Karen text uses but no key of the
  // layout types on its own (ၦ, or ၣ without its asat), in the order of the
  // key set.
  extra: KarenKey[];
}

declare const __LEXIVANE_KAREN_LAYOUT__: KarenLayoutData | undefined;

export const KAREN_LAYOUT: KarenLayoutData =
  typeof __LEXIVANE_KAREN_LAYOUT__ === 'undefined'
    ? { names: {}, extra: [] }
    : __LEXIVANE_KAREN_LAYOUT__;
