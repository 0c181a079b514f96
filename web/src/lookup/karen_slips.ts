// Karen slips: the records a Karen query most likely meant when no record
// contains it. The query's matching form (karen_form.ts) is held against the
// beginning of each record's form by an edit distance in which a mark (a
// combining sign: medial, vowel sign, tone mark, asat) left out, added or
// swapped for another mark costs 1 and any other character left out, added or
// changed costs 2, so that a slipped sign is nearer than a slipped letter.
//
// Against the beginning, not the whole record: the Karen list shows every
// record containing the query, so a user who typed the first word of a phrase
// with a slip wants the phrases it begins as well. A record counts when the
// query matches the whole record, or a beginning of it that ends on the
// query's last character matched as it stands: with a free cut, a query with
// one sign too many at its end ("ကၤ") would be near every record that begins
// with its letters ("က" and all that follows).
//
// The index is the records ordered so that forms beginning alike lie
// together, with the length each shares with the one before: the walk over
// them computes the distance columns of a shared beginning once, and a
// beginning already out of reach rules out every record under it at one step.
// Per row it also keeps the unit after the shared beginning and the form's
// length, so that most rows are ruled out without reading their text: one
// column per beginning tells whether any character the query does not hold
// can follow it. Typed arrays only, 8 bytes a record; the forms are the Karen
// list's own. Distances are over code points: a character outside the Basic
// Multilingual Plane is one character, not two units.
import { karenForm } from './karen_form';

// Queries whose form is longer than this many code points get no offers (a pasted text).
const MAX_QUERY = 64;

// The highest cost offered for a query of `letters` letters (code points that
// are not marks; in Karen about one a syllable): one mark slip in any query, a
// letter slip once there are two letters, and one more mark or half a letter
// slip for each two letters after that, up to 4. A one-letter query never
// reaches a word of another letter.
const threshold = (letters: number) => Math.min(4, 1 + (letters >> 1));

// The combining signs of the Myanmar block (general category Mn or Mc), as
// code point ranges; everything else is a letter for the costs.
const MARK_RANGES: [number, number][] = [
  [0x102b, 0x103e],
  [0x1056, 0x1059],
  [0x105e, 0x1060],
  [0x1062, 0x1064],
  [0x1067, 0x106d],
  [0x1071, 0x1074],
  [0x1082, 0x108d],
  [0x108f, 0x108f],
  [0x109a, 0x109d],
];
const MARK = new Uint8Array(0xa0);
for (const [first, last] of MARK_RANGES) MARK.fill(1, first - 0x1000, last - 0x1000 + 1);
const isMark = (c: number) => c >= 0x1000 && c < 0x10a0 && MARK[c - 0x1000] === 1;

// Shared lengths are kept up to this many UTF-16 units; the walk never goes deeper.
const MAX_SHARED = 255;

export interface KarenSlipIndex {
  /** The records' matching forms, in file order. */
  readonly forms: readonly string[];
  /** Record positions, those whose forms begin alike together. */
  readonly order: Int32Array;
  /** Per row of `order`: the UTF-16 units its form shares with the row before (at most 255). */
  readonly shared: Uint8Array;
  /** Per row: the unit after those shared, or `NO_NEXT` (none, half of a pair, or U+FFFF). */
  readonly next: Uint16Array;
  /** Per row: the form's length in UTF-16 units, at most 255. */
  readonly lengths: Uint8Array;
}

const NO_NEXT = 0xffff;

const isHigh = (unit: number) => unit >= 0xd800 && unit <= 0xdbff;
const isLow = (unit: number) => unit >= 0xdc00 && unit <= 0xdfff;

// Units of each form the order sorts by.
const KEY_UNITS = 8;

// A unit as one byte for the sort key: the Myanmar block one to one, other
// text folded onto the rest (which only makes a few more rows share less).
const keyByte = (unit: number) =>
  unit >= 0x1000 && unit < 0x10a0 ? unit - 0x1000 + 1 : 161 + (unit % 95);

/**
 * Orders the records' matching forms (`KarenSearch.folded`, in file order)
 * once per load: by their first `KEY_UNITS` units, a byte a unit, with a
 * least-significant-digit radix sort (a counting pass a unit, no string
 * comparisons; a string sort takes several times as long at ten times the
 * dictionary's size), records of one key in file order. The walk needs no
 * order for its answers, only shares less between rows beyond the units sorted.
 */
export function buildKarenSlipIndex(forms: readonly string[]): KarenSlipIndex {
  const count = forms.length;
  const keys = new Uint8Array(count * KEY_UNITS);
  for (let i = 0; i < count; i++) {
    const form = forms[i];
    const units = Math.min(form.length, KEY_UNITS);
    for (let u = 0; u < units; u++) keys[i * KEY_UNITS + u] = keyByte(form.charCodeAt(u));
  }
  let order = new Int32Array(count);
  for (let i = 0; i < count; i++) order[i] = i;
  let sorted = new Int32Array(count);
  const starts = new Int32Array(257);
  for (let u = KEY_UNITS - 1; u >= 0; u--) {
    starts.fill(0);
    for (let row = 0; row < count; row++) starts[keys[order[row] * KEY_UNITS + u] + 1]++;
    for (let b = 0; b < 256; b++) starts[b + 1] += starts[b];
    for (let row = 0; row < count; row++) {
      const position = order[row];
      sorted[starts[keys[position * KEY_UNITS + u]]++] = position;
    }
    [order, sorted] = [sorted, order];
  }
  const shared = new Uint8Array(count);
  const next = new Uint16Array(count);
  const lengths = new Uint8Array(count);
  for (let row = 0; row < count; row++) {
    const form = forms[order[row]];
    lengths[row] = Math.min(form.length, 255);
    let n = 0;
    if (row > 0) {
      const before = forms[order[row - 1]];
      const most = Math.min(before.length, form.length, MAX_SHARED);
      while (n < most && before.charCodeAt(n) === form.charCodeAt(n)) n++;
      // A first unit of two is shared only with the unit after it: alone, it is another character.
      if (n > 0 && isHigh(form.charCodeAt(n - 1))) n--;
    }
    shared[row] = n;
    const unit = n < form.length ? form.charCodeAt(n) : NO_NEXT;
    next[row] = isHigh(unit) || isLow(unit) ? NO_NEXT : unit;
  }
  return { forms, order, shared, next, lengths };
}

/**
 * Up to `limit` records the query most likely meant, as positions in the
 * records: by cost, then records of one text together, then file order.
 * `query` as typed; its form without surrounding white space is compared.
 */
export function karenSlips(index: KarenSlipIndex, query: string, limit = 5): number[] {
  if (limit <= 0) return [];
  const text = karenForm(query).trim();
  // The query as code points; costs of each as a deletion.
  const symbols: number[] = [];
  for (let k = 0; k < text.length && symbols.length <= MAX_QUERY; k++) {
    const c = text.codePointAt(k)!;
    if (c > 0xffff) k++;
    symbols.push(c);
  }
  const n = symbols.length;
  if (n === 0 || n > MAX_QUERY) return [];
  const q = Int32Array.from(symbols);
  const qMark = Uint8Array.from(symbols, (c) => (isMark(c) ? 1 : 0));
  const t = threshold(n - qMark.reduce((sum, mark) => sum + mark, 0));
  const far = t + 1; // every cost above t is kept as t + 1
  const last = q[n - 1];

  // Columns by depth in UTF-16 units of the current record; a code point of
  // two units takes its column at the second, the first repeats the column before.
  const maxUnits = 2 * (n + t);
  const width = n + 1;
  const columns = new Uint8Array((maxUnits + 1) * width);
  const points = new Int32Array(maxUnits + 1); // code points read up to each depth
  const best = new Uint8Array(maxUnits + 1); // lowest cost of a matched beginning so far
  // Column 0: the query's first i symbols deleted.
  for (let i = 0, cost = 0; i <= n; i++) {
    columns[i] = Math.min(cost, far);
    if (i < n) cost += qMark[i] === 1 ? 1 : 2;
  }
  best[0] = far;

  // Whether a symbol that the query does not hold, a letter or a mark, after
  // the beginning at a depth puts every record under it out of reach: the same
  // for every such symbol, so worked out once per column (-1: not yet).
  const inQuery = new Set(symbols);
  const otherLetterDead = new Int8Array(maxUnits + 1).fill(-1);
  const otherMarkDead = new Int8Array(maxUnits + 1).fill(-1);
  const otherDead = (depth: number, mark: boolean): boolean => {
    const known = mark ? otherMarkDead : otherLetterDead;
    if (known[depth] < 0) {
      const j = points[depth] + 1;
      const before = depth * width;
      let columnMin = far;
      let left = far;
      for (let i = Math.max(0, j - t); i <= Math.min(n, j + t); i++) {
        let d = columns[before + i] + (mark ? 1 : 2);
        if (i > 0) {
          if (i > j - t) d = Math.min(d, left + (qMark[i - 1] === 1 ? 1 : 2));
          d = Math.min(d, columns[before + i - 1] + (mark && qMark[i - 1] === 1 ? 1 : 2));
        }
        left = d;
        if (d < columnMin) columnMin = d;
      }
      known[depth] = columnMin > t ? 1 : 0;
    }
    return known[depth] === 1;
  };

  // The records within reach, by cost.
  const reached: number[][] = Array.from({ length: t + 1 }, () => []);
  const { forms, order, shared, next, lengths } = index;
  // Both ways of counting need n - t code points of a form, so at least as many units.
  const shortest = n - t;
  let computed = 0; // columns 0..computed hold for the previous row's form
  let stop = -1; // when >= 0, no record under the previous row's first `stop` units comes nearer
  for (let row = 0; row < order.length; row++) {
    const position = order[row];
    const common = row === 0 ? 0 : shared[row];
    if (stop >= 0 && common >= stop) {
      // Its whole form, if it ends there, is no nearer: a whole form within
      // reach there has every query symbol matched, the last one included.
      if (best[stop] <= t) reached[best[stop]].push(position);
      continue;
    }
    stop = -1;
    if (computed > common) computed = common;
    if (lengths[row] < shortest) continue;
    // A symbol the query does not hold, after a beginning where no such
    // symbol comes within reach: out, with the form left unread.
    const unit = next[row];
    if (computed === common && common < maxUnits && unit !== NO_NEXT && !inQuery.has(unit)) {
      if (otherDead(common, isMark(unit))) {
        stop = common + 1;
        best[stop] = best[common];
        if (best[common] <= t) reached[best[common]].push(position);
        continue;
      }
    }
    const form = forms[position];
    let depth = computed;
    let dead = false;
    while (depth < form.length) {
      const j = points[depth] + 1;
      const low = Math.max(0, j - t);
      const high = Math.min(n, j + t);
      if (low > high) {
        // Longer than any offer reaches.
        dead = true;
        break;
      }
      const unit = form.charCodeAt(depth);
      const at = (depth + 1) * width;
      if (isHigh(unit) && depth + 1 < form.length && isLow(form.charCodeAt(depth + 1))) {
        columns.copyWithin(at, depth * width, at);
        otherLetterDead[depth + 1] = otherMarkDead[depth + 1] = -1;
        points[depth + 1] = points[depth];
        best[depth + 1] = best[depth];
        depth++;
        continue;
      }
      const c =
        isLow(unit) && depth > 0 && isHigh(form.charCodeAt(depth - 1))
          ? form.codePointAt(depth - 1)!
          : unit;
      const before = at - width;
      const mark = isMark(c);
      const weight = mark ? 1 : 2;
      let columnMin = far;
      if (low > 0) columns[at + low - 1] = far;
      for (let i = low; i <= high; i++) {
        let d = columns[before + i] + weight;
        if (i > 0) {
          const left = columns[at + i - 1] + (qMark[i - 1] === 1 ? 1 : 2);
          if (left < d) d = left;
          const s = q[i - 1] === c ? 0 : mark && qMark[i - 1] === 1 ? 1 : 2;
          const diagonal = columns[before + i - 1] + s;
          if (diagonal < d) d = diagonal;
        }
        if (d > far) d = far;
        columns[at + i] = d;
        if (d < columnMin) columnMin = d;
      }
      if (high < n) columns[at + high + 1] = far;
      // A beginning that ends on the query's last symbol, matched as it stands.
      let matched = best[depth];
      if (c === last && Math.abs(n - j) <= t && columns[before + n - 1] < matched)
        matched = columns[before + n - 1];
      best[depth + 1] = matched;
      points[depth + 1] = j;
      otherLetterDead[depth + 1] = otherMarkDead[depth + 1] = -1;
      depth++;
      if (columnMin > t) {
        dead = true;
        break;
      }
    }
    computed = depth;
    // Nothing past a dead column comes nearer, for this record or any sharing its beginning.
    if (dead) stop = depth;
    let cost = best[depth];
    if (depth === form.length && Math.abs(n - points[depth]) <= t)
      cost = Math.min(cost, columns[depth * width + n]);
    if (cost <= t) reached[cost].push(position);
  }
  return ranked(reached, forms, limit);
}

// The first `limit` records by cost, then file order, where a record brings
// the later records of the same form along (each has its own gloss; they read
// the same, so they are offered together).
function ranked(reached: number[][], forms: readonly string[], limit: number): number[] {
  const offers: number[] = [];
  for (const positions of reached) {
    const sorted = Int32Array.from(positions).sort();
    const taken = new Uint8Array(sorted.length);
    for (let k = 0; k < sorted.length && offers.length < limit; k++) {
      if (taken[k] === 1) continue;
      const form = forms[sorted[k]];
      for (let same = k; same < sorted.length && offers.length < limit; same++) {
        if (taken[same] === 0 && forms[sorted[same]] === form) {
          taken[same] = 1;
          offers.push(sorted[same]);
        }
      }
    }
  }
  return offers;
}
