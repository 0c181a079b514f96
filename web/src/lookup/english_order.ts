// Matching and ordering of English lookup keys. The collation sort runs once
// per loaded index; each query is then one filter over that order into three
// bands (the key equal to the query, keys beginning with it, keys containing
// it elsewhere). Filtering a stable sort keeps each band in collation order,
// so the result is the one a per-query sort of the kept keys would give.
import type { WordIndex } from './word_index';

// English collation by the root order of the Unicode Collation Algorithm at
// tertiary strength, named explicitly: the engine's default locale follows the
// system's, and under LANG=C WebKit collates in the POSIX variant, which sorts
// punctuation by code point ("x'mas" before "x-ray"). "en" has no tailoring of
// the root order; "und" would fall back to the default locale. Built once: a
// collator is costly to create.
let collator: Intl.Collator | undefined;

export function englishCollator(): Intl.Collator {
  collator ??= new Intl.Collator('en', { usage: 'sort', sensitivity: 'variant' });
  return collator;
}

/** All keys of the index in collation order; ties keep the order of first occurrence. */
export function prepareEnglishOrder(index: WordIndex): readonly string[] {
  return Array.from(index.keys()).sort(englishCollator().compare);
}

/** The keys matching `query` (lower-cased here), exact match first, then the prefix band, then the rest. */
export function matchEnglish(order: readonly string[], query: string): readonly string[] {
  const q = query.toLowerCase();
  if (q === '') return order;
  let exact: string | undefined;
  const prefixed: string[] = [];
  const inner: string[] = [];
  for (const key of order) {
    if (key === q) exact = key;
    else if (key.startsWith(q)) prefixed.push(key);
    else if (key.includes(q)) inner.push(key);
  }
  return exact === undefined ? [...prefixed, ...inner] : [exact, ...prefixed, ...inner];
}
