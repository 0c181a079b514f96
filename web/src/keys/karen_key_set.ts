// The keys of the on-screen Karen key panel. The page build computes them from
// the Karen headwords of the data file it packs (build/karen_keys.ts) and
// writes them into the page script in place of __LEXIVANE_KAREN_KEYS__; where
// the script was not built that way (unit tests) the panel has no letter keys.

export interface KarenKey {
  // The character the key inserts.
  char: string;
  // What the key shows: a combining sign sits on a dotted circle (U+25CC).
  label: string;
  // The character's Unicode name in plain words, e.g. "Myanmar vowel sign i".
  name: string;
}

// Consonants (in the order the file's groups begin), then medials, vowel
// signs and tone marks, then digits and the remaining signs. Empty groups are
// left out.
export type KarenKeySet = KarenKey[][];

declare const __LEXIVANE_KAREN_KEYS__: KarenKeySet | undefined;

export const KAREN_KEYS: KarenKeySet =
  typeof __LEXIVANE_KAREN_KEYS__ === 'undefined' ? [] : __LEXIVANE_KAREN_KEYS__;
