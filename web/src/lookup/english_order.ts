// Matching and ordering of English lookup keys. The collation sort runs once
// per loaded index; each query is then one pass over the keys it can match
// into three bands (the key equal to the query, keys beginning with it, keys
// containing it elsewhere), each in collation order, so the result is the one
// a per-query sort of the kept keys would give. Each key costs one `indexOf`:
// where the query first occurs names the band. (Three calls a key, `===`,
// `startsWith` and `includes`, made a whole match take twice as long in
// JavaScriptCore.) Matches are positions in the sorted keys, and a query that
// extends the previous one is matched only against the previous matches.
import { allPositions } from './positions';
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

/** The keys matching a query, as positions in `order`. */
export interface EnglishMatches {
  readonly order: readonly string[];
  // Lower-cased.
  readonly query: string;
  // The exact match first, then the prefix band, then the rest.
  readonly rows: Int32Array;
  // Where the band of keys containing the query elsewhere begins in `rows`.
  readonly innerStart: number;
}

/**
 * The keys of `order` matching `query` (lower-cased here). With `previous`, the
 * matches of an earlier query over the same order, a query that extends that
 * one is matched against its matches only.
 */
export function matchEnglish(
  order: readonly string[],
  query: string,
  previous?: EnglishMatches,
): EnglishMatches {
  const q = query.toLowerCase();
  if (q === '') {
    return { order, query: q, rows: allPositions(order.length), innerStart: order.length };
  }
  const candidates =
    previous !== undefined &&
    previous.order === order &&
    previous.query !== '' &&
    q.startsWith(previous.query)
      ? previous
      : null;
  const count = candidates === null ? order.length : candidates.rows.length;
  // One pass: the prefix band from the front, the inner band from the back
  // (so reversed), the exact match set aside.
  const rows = new Int32Array(count);
  let front = 0;
  let back = count;
  let exact = -1;
  // Where the inner keys taken from the earlier prefix band end.
  let fromEarlierPrefix = count;
  for (let i = 0; i < count; i++) {
    if (candidates !== null && i === candidates.innerStart) fromEarlierPrefix = back;
    const position = candidates === null ? i : candidates.rows[i];
    // One search a key: where the query first occurs says the band.
    const at = order[position].indexOf(q);
    if (at === 0) {
      if (order[position].length === q.length) exact = position;
      else rows[front++] = position;
    } else if (at > 0) rows[--back] = position;
  }
  const inner = rows.subarray(back);
  // Inner keys from both earlier bands are two runs in collation order; as
  // positions are ranks in that order, sorting them merges the runs. Otherwise
  // the band is one run, stored backwards.
  if (fromEarlierPrefix < count && back < fromEarlierPrefix) inner.sort();
  else inner.reverse();
  const head = exact === -1 ? front : front + 1;
  if (exact !== -1) {
    rows.copyWithin(1, 0, front);
    rows[0] = exact;
  }
  rows.copyWithin(head, back);
  return {
    order,
    query: q,
    rows: rows.subarray(0, head + (count - back)),
    innerStart: head,
  };
}
