// Matching of Karen records: the matching forms of the `karen` texts (karen_form.ts:
// lower-cased, and spellings that show the same made one) are computed once per
// load, after its first screenful, then each query's form is a substring filter
// over them in file order.
// Nothing is trimmed, sorted or merged: duplicates stay separate records.
// Matches are positions in the records, and a query that extends the previous
// one is matched only against the previous matches.
import { allPositions } from './positions';
import { karenForm, karenForms } from './karen_form';
import type { KarenEntry } from './records';

export interface KarenSearch {
  readonly entries: readonly KarenEntry[];
  /** The records' matching forms, computed at the first use (see `prepareKarenForms`). */
  readonly folded: readonly string[];
}

export function prepareKarenSearch(entries: readonly KarenEntry[]): KarenSearch {
  let folded: string[] | undefined;
  return {
    entries,
    get folded() {
      return (folded ??= karenForms(entries.map((entry) => entry.karen)));
    },
  };
}

/**
 * Computes the records' matching forms now, so that the first query does not
 * wait for them. The empty query needs none: the view calls this after the
 * first screenful of a load is painted.
 */
export function prepareKarenForms(search: KarenSearch): void {
  void search.folded;
}

/** The records matching a query, as positions in `search.entries`. */
export interface KarenMatches {
  readonly search: KarenSearch;
  // In the matching form.
  readonly query: string;
  readonly rows: Int32Array;
}

/**
 * The records whose `karen` contains `query`, both in the matching form, in
 * file order. With `previous`, the matches of an earlier query over the same
 * records, a query whose form extends that one's is matched against its
 * matches only.
 */
export function matchKaren(
  search: KarenSearch,
  query: string,
  previous?: KarenMatches,
): KarenMatches {
  const q = karenForm(query);
  if (q === '') return { search, query: q, rows: allPositions(search.entries.length) };
  const { folded } = search;
  const candidates =
    previous !== undefined && previous.search === search && q.startsWith(previous.query)
      ? previous.rows
      : null;
  const count = candidates === null ? folded.length : candidates.length;
  const rows = new Int32Array(count);
  let kept = 0;
  for (let i = 0; i < count; i++) {
    const position = candidates === null ? i : candidates[i];
    if (folded[position].includes(q)) rows[kept++] = position;
  }
  return { search, query: q, rows: rows.subarray(0, kept) };
}
