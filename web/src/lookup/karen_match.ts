// Matching of Karen records: the lower-cased `karen` texts are computed once per
// load, then each query is a case-insensitive substring filter in file order.
// Nothing is trimmed, sorted or merged: duplicates stay separate records.
import type { KarenEntry } from './records';

export interface KarenSearch {
  readonly entries: readonly KarenEntry[];
  readonly folded: readonly string[];
}

export function prepareKarenSearch(entries: readonly KarenEntry[]): KarenSearch {
  return { entries, folded: entries.map((entry) => entry.karen.toLowerCase()) };
}

/** The records whose `karen` contains `query`, both lower-cased, in file order. */
export function matchKaren(search: KarenSearch, query: string): readonly KarenEntry[] {
  const q = query.toLowerCase();
  if (q === '') return search.entries;
  return search.entries.filter((_, i) => search.folded[i].includes(q));
}
