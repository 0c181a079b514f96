// What the desktop's search (GNOME Shell's overview, KDE's KRunner) is
// answered for a query: the window's own lookups over the same data files,
// assembled into one list of at most ten results. The matches of the view of
// the query's script come first (Karen when it holds Myanmar script, else
// English), then the other view's, then the hints that view shows, in its
// order (hints.ts), and for Latin letters last the Karen view's "By sound";
// each entry once. lexivane-search-provider runs this module
// in JavaScriptCore (desktop_search_entry.ts) and only carries the answers
// over D-Bus.
//
// A result id names its entry: "en:" and an English lookup key, or "ksw:" and
// the place of a Karen record in its file. What the desktop shows for an id
// is the headword or the Karen text as its name, and as its description the
// English key's records as "(part of speech) meaning" in file order, or the
// Karen record's English gloss, on one line and cut at 120 characters as seen
// (grapheme clusters, not code units: a Karen syllable is several).
import { matchEnglish, prepareEnglishOrder } from './english_order';
import { englishHints, karenHints, soundHints, type FoundHints, type HintTarget } from './hints';
import { soundIndexSteps, type SoundIndex } from './by_sound';
import { buildEnglishGlossIndex, karenMeaningIndexSteps } from './inside_meanings';
import type { EnglishGlossIndex, KarenMeaningIndex } from './inside_meanings';
import { karenForm } from './karen_form';
import { matchKaren, prepareKarenForms, prepareKarenSearch, type KarenSearch } from './karen_match';
import { buildKarenSlipIndex, type KarenSlipIndex } from './karen_slips';
import type { EnglishEntry, KarenEntry } from './records';
import { buildSpellingIndex, didYouMean, type SpellingIndex } from './spelling';
import type { FormTable } from './word_forms';
import { buildWordIndex, type WordIndex } from './word_index';

/** Results per answer: the overview shows a handful per provider. */
export const RESULT_LIMIT = 10;
/** About what one line of the desktop's search shows, in characters. */
export const DESCRIPTION_LIMIT = 120;

const ENGLISH_ID = 'en:';
const KAREN_ID = 'ksw:';

/** The two lookup files and the word-form table, with the indexes the hints need. */
export interface SearchData {
  readonly index: WordIndex;
  readonly order: readonly string[];
  readonly karen: KarenSearch;
  readonly formTable: FormTable;
  // Each made at its first use, or ahead of it by `prepareStep`.
  karenForms?: true;
  spelling?: SpellingIndex;
  slips?: KarenSlipIndex;
  glosses?: EnglishGlossIndex;
  meanings?: KarenMeaningIndex;
  meaningSteps?: Generator<void, KarenMeaningIndex, void>;
  sound?: SoundIndex;
  soundSteps?: Generator<void, SoundIndex, void>;
}

export function prepareSearchData(
  english: readonly EnglishEntry[],
  karen: readonly KarenEntry[],
  formTable: FormTable,
): SearchData {
  const index = buildWordIndex(english);
  return {
    index,
    order: prepareEnglishOrder(index),
    karen: prepareKarenSearch(karen),
    formTable,
  };
}

// The indexes, each made when first asked for.
function spellingOf(data: SearchData): SpellingIndex {
  if (data.spelling === undefined) {
    data.spelling = buildSpellingIndex(data.order);
    // Its tables are made at its first query.
    didYouMean(data.spelling, 'a', 1);
  }
  return data.spelling;
}
const slipsOf = (data: SearchData) => (data.slips ??= buildKarenSlipIndex(data.karen.folded));
const glossesOf = (data: SearchData) =>
  (data.glosses ??= buildEnglishGlossIndex(data.karen.entries));
function meaningsOf(data: SearchData): KarenMeaningIndex {
  while (data.meanings === undefined) meaningStep(data);
  return data.meanings;
}
function meaningStep(data: SearchData): void {
  data.meaningSteps ??= karenMeaningIndexSteps(data.order, data.index);
  const step = data.meaningSteps.next();
  if (step.done) {
    data.meanings = step.value;
    data.meaningSteps = undefined;
  }
}
function soundOf(data: SearchData): SoundIndex {
  while (data.sound === undefined) soundStep(data);
  return data.sound;
}
function soundStep(data: SearchData): void {
  data.soundSteps ??= soundIndexSteps(data.karen.entries);
  const step = data.soundSteps.next();
  if (step.done) {
    data.sound = step.value;
    data.soundSteps = undefined;
  }
}

// Made ahead of the first query that needs them, one step at a time, so that
// a call arriving meanwhile waits little: the Karen records' matching forms,
// each hint index, the Karen meanings a thousand keys a step and the
// readings a few thousand records a step.
const PREPARE_STEPS: readonly {
  ready: (data: SearchData) => boolean;
  make: (data: SearchData) => void;
}[] = [
  {
    ready: (data) => data.karenForms === true,
    make: (data) => {
      prepareKarenForms(data.karen);
      data.karenForms = true;
    },
  },
  { ready: (data) => data.spelling !== undefined, make: spellingOf },
  { ready: (data) => data.slips !== undefined, make: slipsOf },
  { ready: (data) => data.glosses !== undefined, make: glossesOf },
  { ready: (data) => data.meanings !== undefined, make: meaningStep },
  { ready: (data) => data.sound !== undefined, make: soundStep },
];

/** Does one step of making the indexes ready; false once none is left. */
export function prepareStep(data: SearchData): boolean {
  const step = PREPARE_STEPS.find(({ ready }) => !ready(data));
  step?.make(data);
  return PREPARE_STEPS.some(({ ready }) => !ready(data));
}

export interface SearchResult {
  id: string;
  /** The query is the English key, or the Karen record's text (both in their matching forms). */
  exact: boolean;
}

const MYANMAR = /[\u1000-\u109f\ua9e0-\ua9ff\uaa60-\uaa7f]/;

/**
 * The answer for the terms the desktop sends: joined with single spaces, at
 * most `limit` results. Terms that join to nothing, or to nothing Karen
 * matching can see (only invisible characters and spaces), have none.
 */
export function findResults(
  data: SearchData,
  terms: readonly string[],
  limit = RESULT_LIMIT,
): SearchResult[] {
  const query = joinTerms(terms).toLowerCase();
  const results: SearchResult[] = [];
  if (karenForm(query).trim() === '') return results;
  const seen = new Set<string>();
  const add = (id: string, exact: boolean) => {
    if (results.length < limit && !seen.has(id)) {
      seen.add(id);
      results.push({ id, exact });
    }
  };
  const addEnglish = () => {
    const matches = matchEnglish(data.order, query);
    const count = Math.min(matches.rows.length, limit);
    for (let i = 0; i < count; i++) {
      const key = data.order[matches.rows[i]];
      add(ENGLISH_ID + key, key === query);
    }
    return matches.rows.length > 0;
  };
  const addKaren = () => {
    const matches = matchKaren(data.karen, query);
    const count = Math.min(matches.rows.length, limit);
    for (let i = 0; i < count; i++) {
      const record = matches.rows[i];
      add(KAREN_ID + record, data.karen.folded[record].trim() === matches.query);
    }
    return matches.rows.length > 0;
  };
  let hints: FoundHints[];
  const karen = MYANMAR.test(query);
  if (karen) {
    const listed = addKaren();
    addEnglish();
    // Karen text has no Latin reading to find records by.
    hints = karenHints(query, listed, {
      sound: null,
      slips: slipsOf(data),
      meanings: meaningsOf(data),
    });
  } else {
    const listed = addEnglish();
    addKaren();
    hints = englishHints(query, listed, {
      forms: { index: data.index, table: data.formTable },
      spelling: spellingOf(data),
      glosses: glossesOf(data),
    });
  }
  for (const group of hints) for (const hint of group.hints) add(idOf(hint.target), false);
  // Last, the Karen view's "By sound": its index is made only for an answer with room for it.
  if (!karen && results.length < limit)
    for (const hint of soundHints(query, soundOf(data)).hints) add(idOf(hint.target), false);
  return results;
}

function idOf(target: HintTarget): string {
  return 'key' in target ? ENGLISH_ID + target.key : KAREN_ID + target.record;
}

export interface ResultMeta {
  id: string;
  name: string;
  description: string;
}

/** What the desktop shows for a result id; null for an id that names no entry. */
export function resultMeta(data: SearchData, id: string): ResultMeta | null {
  if (id.startsWith(ENGLISH_ID)) {
    const records = data.index.get(id.slice(ENGLISH_ID.length));
    if (records === undefined) return null;
    return { id, name: oneLine(records[0].word), description: englishDescription(records) };
  }
  if (id.startsWith(KAREN_ID)) {
    const number = id.slice(KAREN_ID.length);
    const record = Number(number);
    // One spelling per record: no sign, no leading zeros, no exponent.
    if (!/^(?:0|[1-9]\d*)$/.test(number) || record >= data.karen.entries.length) return null;
    const entry = data.karen.entries[record];
    return {
      id,
      name: oneLine(text(entry.karen)),
      description: cutText(oneLine(text(entry.english)), DESCRIPTION_LIMIT),
    };
  }
  return null;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

// "(part of speech) meaning" per record, joined with " · ". Records are added
// until the text is longer than the limit, so that the cut shows the ellipsis
// whenever a record is left out.
function englishDescription(records: readonly EnglishEntry[]): string {
  let description = '';
  for (const record of records) {
    const verb = oneLine(text(record.verb));
    const meaning = oneLine(text(record.meaning));
    if (verb === '' && meaning === '') continue;
    if (description !== '') description += ' · ';
    // Some sources store the part of speech already bracketed: "(n)".
    if (verb !== '') description += verb.startsWith('(') && verb.endsWith(')') ? verb : `(${verb})`;
    if (verb !== '' && meaning !== '') description += ' ';
    description += meaning;
    if (characterCount(description, DESCRIPTION_LIMIT) > DESCRIPTION_LIMIT) break;
  }
  return cutText(description, DESCRIPTION_LIMIT);
}

/** The terms joined with single spaces, on one line and trimmed; "" when none is left. */
export function joinTerms(terms: readonly string[]): string {
  return oneLine(terms.join(' '));
}

/** Every run of white space (line breaks included) made one space, ends trimmed. */
export function oneLine(value: string): string {
  return value.trim().replace(/\s+/g, ' ');
}

let graphemes: Intl.Segmenter | undefined;

// The ends of the first `count` characters of `value` (fewer when it has fewer).
function characterEnds(value: string, count: number): number[] {
  graphemes ??= new Intl.Segmenter('en', { granularity: 'grapheme' });
  const ends: number[] = [];
  if (count <= 0) return ends;
  for (const { index, segment } of graphemes.segment(value)) {
    ends.push(index + segment.length);
    if (ends.length === count) break;
  }
  return ends;
}

/** The characters (grapheme clusters) of `value`, counted up to `stopAfter` + 1. */
export function characterCount(value: string, stopAfter: number): number {
  return characterEnds(value, stopAfter + 1).length;
}

/**
 * At most `limit` characters: a longer text is cut at a character boundary
 * and ends in "…", which counts towards the limit; no space before it.
 */
export function cutText(value: string, limit: number): string {
  if (limit <= 0) return '';
  const ends = characterEnds(value, limit + 1);
  if (ends.length <= limit) return value;
  return `${value.slice(0, limit === 1 ? 0 : ends[limit - 2]).trimEnd()}…`;
}
