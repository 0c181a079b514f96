// Matching and ordering of English lookup keys. The collation sort runs once
// per loaded index; each query is then one filter over that order into three
// bands (the key equal to the query, keys beginning with it, keys containing
// it elsewhere). Filtering a stable sort keeps each band in collation order,
// so the result is the one a per-query sort of the kept keys would give.
import type { WordIndex } from "./word_index";

// The engine's default-locale comparison, the one String.prototype.localeCompare
// uses without arguments. Built once: a collator is costly to create.
let collator: Intl.Collator | undefined;

function defaultCollator(): Intl.Collator {
  collator ??= new Intl.Collator();
  return collator;
}

/** All keys of the index in collation order; ties keep the order of first occurrence. */
export function prepareEnglishOrder(index: WordIndex): readonly string[] {
  return Array.from(index.keys()).sort(defaultCollator().compare);
}

/** The keys matching `query` (lower-cased here), exact match first, then the prefix band, then the rest. */
export function matchEnglish(order: readonly string[], query: string): readonly string[] {
  const q = query.toLowerCase();
  if (q === "") return order;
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
