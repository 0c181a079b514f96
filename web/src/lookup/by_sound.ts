// "By sound": the Karen records a query in Latin letters finds by their
// reading (karen_reading.ts), for people who read Latin letters but not the
// Myanmar script. A record is found when the search form of its reading
// begins with the query's: ထံ reads "htee", which "htee", "H'tee" and its
// start "ht" find. The tone numbers, hyphens, spaces and apostrophes of
// either side count for nothing (readingSearchForm).
//
// The record's whole reading, not any of its words: a learner types a word
// from its first sound, and the Karen list already shows every record that
// holds the query anywhere. A record's words in Latin letters (a part of
// speech, "(v)") are no sound of it and are left out of its form; a record
// with no reading (Latin text, a spelling the rules cannot read) has none.
//
// Index: the records' forms sorted, each with its record, built a few
// thousand records a step (their readings, then their sorting). A query is two
// binary searches for the forms it begins, then the first records of that
// range in file order, read off a walk over the range.
import type { KarenEntry } from './records';
import { karenReading, readingSearchForm } from './karen_reading';

export interface SoundIndex {
  /**
   * The records' reading forms in code-unit order (records without one left
   * out), each followed by a NUL and its record as two code units: the forms
   * hold no NUL, so that the engine's own sort, with no comparison function
   * to call, orders them by form and then by record.
   */
  readonly keys: readonly string[];
  /** The record of each key, read off it. */
  readonly records: Int32Array;
  readonly longest: number;
}

// Records read per step of a build made one step a task.
const STEP_RECORDS = 4000;

// Latin words of a record, left out of its form (as the reading keeps them).
const LATIN = /\p{Script=Latin}/u;
const LATIN_WORDS = /\p{Script=Latin}(?:\p{Script=Latin}|[\u0300-\u036f])*/gu;

/** The search form of a record's Karen text: its reading's without its Latin words; null for none. */
export function recordSoundForm(karen: unknown): string | null {
  if (typeof karen !== 'string') return null;
  let reading = karenReading(karen);
  // Read apart, the Latin words take nothing from the Karen ones: the
  // reading stands as before with a space for each.
  if (reading !== null && LATIN.test(karen))
    reading = karenReading(karen.replace(LATIN_WORDS, ' '));
  const form = reading === null ? '' : readingSearchForm(reading.latin);
  return form === '' ? null : form;
}

/** The index over `entries`, built a few thousand records a step (yields between them). */
export function* soundIndexSteps(
  entries: readonly KarenEntry[],
): Generator<void, SoundIndex, void> {
  // Sorted a first letter at a time, a few thousand forms a step.
  const byFirst: string[][] = Array.from({ length: 128 }, () => []);
  let longest = 0;
  for (let i = 0; i < entries.length; i++) {
    const form = recordSoundForm(entries[i].karen);
    if (form !== null) {
      byFirst[form.charCodeAt(0)].push(`${form}\0${String.fromCharCode(i >>> 16, i & 0xffff)}`);
      if (form.length > longest) longest = form.length;
    }
    if ((i + 1) % STEP_RECORDS === 0) yield;
  }
  let sorted = 0;
  for (const keys of byFirst) {
    keys.sort();
    sorted += keys.length;
    if (sorted >= STEP_RECORDS) {
      sorted = 0;
      yield;
    }
  }
  const keys = byFirst.flat();
  const records = Int32Array.from(
    keys,
    (key) => (key.charCodeAt(key.length - 2) << 16) | key.charCodeAt(key.length - 1),
  );
  return { keys, records, longest };
}

export function buildSoundIndex(entries: readonly KarenEntry[]): SoundIndex {
  const steps = soundIndexSteps(entries);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

// A letter or combining mark of any other script than ASCII's: Myanmar text,
// accented letters. A query with one is no Latin reading.
const NOT_A_READING = /[^\P{L}a-zA-Z]|\p{M}/u;
// A digit 1 to 5 right after a letter: a tone number typed as a plain digit
// ("kah-suh1" for kah-suh¹).
const TYPED_TONE = /([a-zA-Z])[1-5]/g;

/**
 * The form of `query` that the readings are compared against: "" when it is
 * no Latin reading (no letter a-z, or letters of another script).
 */
export function soundQueryForm(query: string): string {
  if (NOT_A_READING.test(query)) return '';
  const form = readingSearchForm(query.replace(TYPED_TONE, '$1'));
  return /[a-z]/.test(form) ? form : '';
}

/**
 * The records (positions in the entries) whose reading begins with `query`
 * as typed, in file order: at most `limit`.
 */
export function recordsBySound(index: SoundIndex, query: string, limit: number): number[] {
  const q = soundQueryForm(query);
  if (q === '' || q.length > index.longest || limit <= 0) return [];
  const { keys, records } = index;
  const from = lowerBound(keys, q);
  // Past every form that begins with q: q with its last letter one higher
  // (the forms hold only a-z and 0-9).
  const to = lowerBound(keys, q.slice(0, -1) + String.fromCharCode(q.charCodeAt(q.length - 1) + 1));
  // The `limit` lowest records of the range, kept in order.
  const found: number[] = [];
  for (let i = from; i < to; i++) {
    const record = records[i];
    if (found.length === limit) {
      if (record > found[limit - 1]) continue;
      found.pop();
    }
    let at = found.length;
    while (at > 0 && found[at - 1] > record) at--;
    found.splice(at, 0, record);
  }
  return found;
}

// The first place in `sorted` whose key is not below `form`.
function lowerBound(sorted: readonly string[], form: string): number {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const mid = (low + high) >>> 1;
    if (sorted[mid] < form) low = mid + 1;
    else high = mid;
  }
  return low;
}
