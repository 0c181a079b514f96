// The English lookup index: every record filed under its lookup key (the
// headword without surrounding white space, lower-cased), records of one key
// in file order. A Map keeps every text an ordinary key ("__proto__" included)
// and remembers the order in which keys first occurred.
import type { EnglishEntry } from './records';

export type WordIndex = Map<string, EnglishEntry[]>;

/**
 * The key a headword is filed under. `trim` removes exactly the ECMAScript
 * white space and line terminators (space, tab, line breaks, no-break space,
 * every Unicode space separator, U+FEFF); `toLowerCase` is the Unicode default
 * case mapping, independent of the user's locale.
 */
export function lookupKey(word: string): string {
  return word.trim().toLowerCase();
}

/** Builds the index in one pass; records without a word or with an empty key are left out. */
export function buildWordIndex(records: Iterable<EnglishEntry>): WordIndex {
  const index: WordIndex = new Map();
  for (const record of records) {
    const word = record.word;
    if (word === undefined || word === null) continue;
    const key = lookupKey(word);
    if (key === '') continue;
    const list = index.get(key);
    if (list === undefined) index.set(key, [record]);
    else list.push(record);
  }
  return index;
}
