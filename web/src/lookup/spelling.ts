// "Did you mean": the lookup keys a misspelt English query most likely meant.
// tests/lookup_hints.json ("spelling") holds its cases.
//
// A key is offered when its edit distance from the query (trimmed and
// lower-cased, as keys are) is at most 2, or at most 1 for a query of four
// characters or fewer; the distance counts insertions, deletions, substitutions
// and swaps of two neighbouring characters, over code points, each character
// edited once (the optimal string alignment form of Damerau–Levenshtein). A
// query without a Latin letter gets nothing. Offers rank by:
//  1. distance;
//  2. sound: keys one of whose Double Metaphone codes (primary or alternate)
//     equals one of the query's come first (an empty code matches nothing);
//  3. keyboard: fewer substitutions of a letter by one that is not its QWERTY
//     neighbour (touching it in its row or the rows above and below), counted
//     in the alignment that has the fewest of them among those of least
//     distance; insertions, deletions and swaps count as close;
//  4. the English collation order (keys' positions).
//
// Index: at 147,450 keys a distance for every key costs far more than a
// frame, so keys are grouped by length (a key more than 2 characters longer or
// shorter is never within reach) and each carries a 32-bit set of the letters
// it holds; an edit adds or removes at most one letter to or from that set, so
// a key whose set differs from the query's by more than the edits left for it
// in either direction is skipped without its distance. Of 147,450 synthetic
// keys about 360 are left for a typical misspelling (1,500 at the 95th
// percentile), each with a distance filled only near the diagonal and cut off
// as soon as it passes the limit. The tables are two typed arrays (8 bytes a
// key), made at the first query. The deletion indexes of SymSpell would hold
// dozens of strings per key, Passjoin's segments miss a swap across two of
// them, and a BK-tree needs a true metric and a distance at every node it
// visits.
//
// The distance is written here, not taken from a package: the ones on npm fill
// the whole matrix over UTF-16 units with no cut-off and no second cost, and
// the keyboard rank needs the count of far substitutions from the same
// alignment. Each edit costs EDIT and a far substitution one more, so a single
// minimum orders by distance first (at most 2 far substitutions, < EDIT).
import { doubleMetaphone } from 'double-metaphone';
import { lookupKey } from './word_index';

export interface SpellingIndex {
  readonly keys: readonly string[];
  // Filled at the first query.
  tables?: SpellingTables;
}

interface SpellingTables {
  // Key positions grouped by length in code points, shortest first; within a
  // length in collation order.
  positions: Int32Array;
  // The letter set of the key at the same place in `positions`.
  letters: Uint32Array;
  // Where the keys of length n begin in `positions`; one more entry at the end.
  lengthStart: Int32Array;
}

const EDIT = 16;
const LATIN = /\p{Script=Latin}/u;

// Each letter's QWERTY neighbours: beside it in its row, and the keys it
// touches in the staggered rows above and below.
const ROWS = ['qwertyuiop', 'asdfghjkl', 'zxcvbnm'];
const NEIGHBOURS = new Map<number, string>();
for (let row = 0; row < ROWS.length; row++) {
  for (let column = 0; column < ROWS[row].length; column++) {
    const around = [
      ROWS[row][column - 1],
      ROWS[row][column + 1],
      ROWS[row - 1]?.[column],
      ROWS[row - 1]?.[column + 1],
      ROWS[row + 1]?.[column - 1],
      ROWS[row + 1]?.[column],
    ];
    NEIGHBOURS.set(ROWS[row].charCodeAt(column), around.filter((c) => c !== undefined).join(''));
  }
}

function neighbours(a: number, b: number): boolean {
  return NEIGHBOURS.get(a)?.includes(String.fromCharCode(b)) ?? false;
}

// a to z each their own bit; any other character one of six bits by its code.
function letterBit(c: number): number {
  return c >= 0x61 && c <= 0x7a ? 1 << (c - 0x61) : 1 << (26 + (c % 6));
}

function bitCount(n: number): number {
  n -= (n >>> 1) & 0x55555555;
  n = (n & 0x33333333) + ((n >>> 2) & 0x33333333);
  return (((n + (n >>> 4)) & 0x0f0f0f0f) * 0x01010101) >>> 24;
}

// Writes the code points of `text` into `into` (long enough); returns their count.
function codePoints(text: string, into: Int32Array): number {
  let n = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.codePointAt(i)!;
    if (c > 0xffff) i++;
    into[n++] = c;
  }
  return n;
}

function codePointLength(text: string): number {
  let n = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.length) {
      const d = text.charCodeAt(i + 1);
      if (d >= 0xdc00 && d < 0xe000) i++;
    }
    n++;
  }
  return n;
}

function buildTables(keys: readonly string[]): SpellingTables {
  // One pass for each key's length and letter set, then the keys placed by
  // length (a counting sort, which keeps collation order within a length).
  const lengths = new Int32Array(keys.length);
  const sets = new Uint32Array(keys.length);
  let longest = 0;
  for (let i = 0; i < keys.length; i++) {
    const key = keys[i];
    let n = 0;
    let set = 0;
    for (let j = 0; j < key.length; j++) {
      let c = key.charCodeAt(j);
      if (c >= 0xd800 && c < 0xdc00 && j + 1 < key.length) {
        const d = key.charCodeAt(j + 1);
        if (d >= 0xdc00 && d < 0xe000) {
          c = 0x10000 + ((c - 0xd800) << 10) + (d - 0xdc00);
          j++;
        }
      }
      set |= letterBit(c);
      n++;
    }
    lengths[i] = n;
    sets[i] = set;
    if (n > longest) longest = n;
  }
  const lengthStart = new Int32Array(longest + 2);
  for (let i = 0; i < keys.length; i++) lengthStart[lengths[i] + 1]++;
  for (let n = 1; n < lengthStart.length; n++) lengthStart[n] += lengthStart[n - 1];
  const next = lengthStart.slice(0, longest + 1);
  const positions = new Int32Array(keys.length);
  const letters = new Uint32Array(keys.length);
  for (let i = 0; i < keys.length; i++) {
    const at = next[lengths[i]]++;
    positions[at] = i;
    letters[at] = sets[i];
  }
  return { positions, letters, lengthStart };
}

/** The index over `keys` (the view's lookup keys in collation order); its tables are made at the first query. */
export function buildSpellingIndex(keys: readonly string[]): SpellingIndex {
  return { keys };
}

const FAR = 1 << 20;

// The cost of the cheapest alignment of `query` and the first `n` code points
// of `key`: EDIT per edit plus one per far substitution; -1 past `reach`
// edits. Only cells within `reach` of the diagonal can stay within it, so
// only those are filled; the three rows are reused across calls.
function alignmentCost(
  query: Int32Array,
  key: Int32Array,
  n: number,
  reach: number,
  rows: Int32Array[],
): number {
  const m = query.length;
  const limit = reach * EDIT + reach;
  let before = rows[0];
  let previous = rows[1];
  let current = rows[2];
  for (let j = 0; j <= m; j++) previous[j] = j <= reach ? j * EDIT : FAR;
  // A swap reaches back two rows, so the cut waits for two rows past the limit.
  let leastBefore = 0;
  for (let i = 1; i <= n; i++) {
    const k = key[i - 1];
    const low = Math.max(1, i - reach);
    const high = Math.min(m, i + reach);
    current[low - 1] = low === 1 && i <= reach ? i * EDIT : FAR;
    if (high < m) current[high + 1] = FAR;
    let least = current[low - 1];
    for (let j = low; j <= high; j++) {
      const q = query[j - 1];
      let cost = q === k ? previous[j - 1] : previous[j - 1] + EDIT + (neighbours(q, k) ? 0 : 1);
      const insert = current[j - 1] + EDIT;
      const remove = previous[j] + EDIT;
      if (insert < cost) cost = insert;
      if (remove < cost) cost = remove;
      if (i > 1 && j > 1 && q === key[i - 2] && query[j - 2] === k && q !== k) {
        const swap = before[j - 2] + EDIT;
        if (swap < cost) cost = swap;
      }
      current[j] = cost;
      if (cost < least) least = cost;
    }
    if (least > limit && leastBefore > limit) return -1;
    leastBefore = least;
    const spare = before;
    before = previous;
    previous = current;
    current = spare;
  }
  return previous[m] <= limit ? previous[m] : -1;
}

function soundsAlike(codes: readonly string[], other: readonly string[]): boolean {
  return codes.some((code) => code !== '' && other.includes(code));
}

/** Up to `limit` keys the query most likely meant, best first, as positions in the index's keys. */
export function didYouMean(index: SpellingIndex, query: string, limit = 5): number[] {
  if (!(limit >= 1)) return [];
  const text = lookupKey(query);
  if (text === '' || !LATIN.test(text)) return [];
  const tables = (index.tables ??= buildTables(index.keys));
  const longest = tables.lengthStart.length - 2;
  const m = codePointLength(text);
  const reach = m <= 4 ? 1 : 2;
  if (m > longest + reach) return [];
  const q = new Int32Array(m);
  codePoints(text, q);
  let querySet = 0;
  for (const c of q) querySet |= letterBit(c);
  const rows = [new Int32Array(m + 2), new Int32Array(m + 2), new Int32Array(m + 2)];
  const key = new Int32Array(m + reach);
  const found: { position: number; cost: number }[] = [];
  for (let n = Math.max(0, m - reach); n <= Math.min(longest, m + reach); n++) {
    // With keys n - m longer, that many edits are insertions, which add a
    // letter to the key's set and take none from the query's; the rest may do
    // either (a substitution both). So too the other way round.
    const longer = Math.max(0, n - m);
    const shorter = Math.max(0, m - n);
    const queryOnly = reach - longer;
    const keyOnly = reach - shorter;
    for (let at = tables.lengthStart[n]; at < tables.lengthStart[n + 1]; at++) {
      const set = tables.letters[at];
      if (bitCount(querySet & ~set) > queryOnly || bitCount(set & ~querySet) > keyOnly) continue;
      const position = tables.positions[at];
      const cost = alignmentCost(q, key, codePoints(index.keys[position], key), reach, rows);
      if (cost >= 0) found.push({ position, cost });
    }
  }
  if (found.length === 0) return [];
  const queryCodes = doubleMetaphone(text);
  const ranked = found.map(({ position, cost }) => ({
    position,
    distance: Math.floor(cost / EDIT),
    far: cost % EDIT,
    sound: soundsAlike(doubleMetaphone(index.keys[position]), queryCodes) ? 0 : 1,
  }));
  ranked.sort(
    (a, b) =>
      a.distance - b.distance || a.sound - b.sound || a.far - b.far || a.position - b.position,
  );
  return ranked.slice(0, limit).map((r) => r.position);
}
