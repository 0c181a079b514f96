// English word forms: when the query is an inflected form of headwords of the
// loaded data ("went", "children", "studied"), the headwords and what the
// form is ("past tense" of "go"). Irregular forms come from the packed table
// /word_forms.json (WordNet's exception lists, named at build time:
// web/build/word_forms.ts); regular ones from the suffix rules below. The
// records' part-of-speech labels decide which candidates are kept.
//
// A headword is a lookup key that is one English word, or one word of a key
// once its square-bracket notes are dropped ("close [s]" is "close"), or one
// alternative of a key ("honor / honour" is both "honor" and "honour"; the
// hint opens the whole key's card). An alternative takes its own label where
// the record gives one per alternative ("v.t. / n. "), else the whole label.
//
// Labels: a headword's parts of speech are those of all its records' labels
// together. A headword with no label recognised (no label, or none of the
// words below) may be any form: the data does not say. A headword with
// labels none of which fits is refused: "news" is no plural of "new", an
// adjective.
//
// Nothing is indexed for the common case, a key that is its own headword: the
// few candidate bases of a query are looked up in the WordIndex itself. Only
// the keys with notes or alternatives go into a small packed map, built once
// per load (prepareFormHeadwords) or at the first query.
import { englishCollator } from './english_order';
import type { EnglishEntry } from './records';
import type { WordIndex } from './word_index';

/** The packed table as parsed: form to its bases and what it is of each. */
export type FormTable = Record<string, [base: string, kind: string][]>;

export interface FormHint {
  /** The lookup key whose card the hint opens. */
  key: string;
  /** The headword as shown. */
  base: string;
  /** What the query is of `base`, such as "past tense". */
  kind: string;
}

export const FORM_KINDS = [
  'plural',
  'past tense',
  'past participle',
  'past tense and past participle',
  '-ing form',
  'third person singular',
  'comparative',
  'superlative',
] as const;
export type FormKind = (typeof FORM_KINDS)[number];

const PLURAL = 0;
const PAST = 3;
const ING = 4;
const THIRD = 5;
const COMPARATIVE = 6;
const SUPERLATIVE = 7;

// Parts of speech, as bits.
const NOUN = 1;
const VERB = 2;
const ADJECTIVE = 4;
const ADVERB = 8;
const OTHER = 16;

// What each kind is a form of.
const KIND_PARTS = [NOUN, VERB, VERB, VERB, VERB, VERB, ADJECTIVE | ADVERB, ADJECTIVE | ADVERB];
// Kinds one suffix rule stands for: a base with an irregular form of a group
// has no regular form of that group ("see" has "saw", so "seed" is not its past).
const KIND_GROUP = [0, 1, 1, 1, 2, 3, 4, 5];

// The words of a label, as the two runs of the data and spelt-out labels
// write them ("v .t. ", "(adj/n)", "adverb"). Others ("t", "i", "pl") qualify
// a part and are passed over.
const LABEL_WORDS: Readonly<Record<string, number>> = {
  n: NOUN,
  noun: NOUN,
  v: VERB,
  vt: VERB,
  vi: VERB,
  verb: VERB,
  aux: VERB,
  a: ADJECTIVE,
  adj: ADJECTIVE,
  adjective: ADJECTIVE,
  adv: ADVERB,
  adverb: ADVERB,
  art: OTHER,
  article: OTHER,
  conj: OTHER,
  conjunction: OTHER,
  det: OTHER,
  determiner: OTHER,
  int: OTHER,
  interj: OTHER,
  interjection: OTHER,
  num: OTHER,
  numeral: OTHER,
  pref: OTHER,
  prefix: OTHER,
  prep: OTHER,
  preposition: OTHER,
  pron: OTHER,
  pronoun: OTHER,
  suf: OTHER,
  suffix: OTHER,
};

/** The parts of speech a label names, as bits; 0 when it names none. */
export function labelParts(label: string): number {
  let parts = 0;
  for (const word of label.toLowerCase().split(/[^a-z]+/)) {
    if (Object.hasOwn(LABEL_WORDS, word)) parts |= LABEL_WORDS[word];
  }
  return parts;
}

// One English word: letters, inner hyphens and apostrophes.
const WORD = /^[a-z]+(?:['-][a-z]+)*$/;
// Longer than any word of a dictionary; past it a query is no word form.
const MAX_WORD_LENGTH = 45;

/**
 * The alternatives of a key without its square-bracket notes, each the
 * headword it is when it is one word, else null.
 */
export function keyHeadwords(key: string): (string | null)[] {
  if (!key.includes('[') && !key.includes('/')) return [WORD.test(key) ? key : null];
  return key
    .replace(/\[[^\]]*\]/g, ' ')
    .split('/')
    .map((alternative) => {
      const word = alternative.trim();
      return WORD.test(word) ? word : null;
    });
}

export interface FormWords {
  readonly index: WordIndex;
  /** The keys with notes or alternatives by their headwords; built at the first use. */
  readonly others: OtherHeadwords;
}

// Headword to the keys with notes or alternatives that hold it, packed: a
// map to the first slot, and per slot the key, which alternative of how many,
// and the next slot of the same headword (-1: none). Some 10% of keys have
// notes or alternatives.
export interface OtherHeadwords {
  readonly keys: readonly string[];
  readonly first: ReadonlyMap<string, number>;
  // Four numbers a slot: key (into `keys`), alternative, alternatives, next slot.
  readonly slots: Int32Array;
}

export function prepareFormWords(index: WordIndex): FormWords {
  let others: OtherHeadwords | undefined;
  return {
    index,
    get others() {
      return (others ??= otherHeadwords(index));
    },
  };
}

/**
 * Maps the keys with notes or alternatives now (some 60 ms with ten times the
 * shipped data), so that the first query does not wait for it: the view calls
 * this after the first screenful of a load is painted.
 */
export function prepareFormHeadwords(words: FormWords): void {
  void words.others;
}

const NOTES_OR_ALTERNATIVES = /[[/]/;

function otherHeadwords(index: WordIndex): OtherHeadwords {
  const keys: string[] = [];
  const first = new Map<string, number>();
  let slots = new Int32Array(1024);
  let used = 0;
  for (const key of index.keys()) {
    if (!NOTES_OR_ALTERNATIVES.test(key)) continue;
    const words = keyHeadwords(key);
    const keyIndex = keys.length;
    keys.push(key);
    for (let position = 0; position < words.length; position++) {
      const word = words[position];
      if (word === null) continue;
      if (used + 4 > slots.length) {
        const grown = new Int32Array(slots.length * 2);
        grown.set(slots);
        slots = grown;
      }
      // Newest first: a headword's keys come out in reverse index order,
      // which the hints' sort by key makes no matter.
      slots[used] = keyIndex;
      slots[used + 1] = position;
      slots[used + 2] = words.length;
      slots[used + 3] = first.get(word) ?? -1;
      first.set(word, used);
      used += 4;
    }
  }
  return { keys, first, slots: slots.slice(0, used) };
}

// The parts of speech of one alternative of a key, from all its records.
function partsOf(records: readonly EnglishEntry[], position: number, count: number): number {
  let parts = 0;
  for (const record of records) {
    const label = typeof record.verb === 'string' ? record.verb : '';
    const split = count > 1 ? label.split('/') : [];
    parts |= labelParts(split.length === count ? split[position] : label);
  }
  return parts;
}

// Base to the kind groups the table has irregular forms of, per table.
const irregularGroups = new WeakMap<FormTable, Map<string, number>>();

function groupsOf(table: FormTable): Map<string, number> {
  let groups = irregularGroups.get(table);
  if (groups !== undefined) return groups;
  groups = new Map();
  for (const form of Object.keys(table)) {
    for (const [base, kind] of entriesOf(table, form)) {
      groups.set(base, (groups.get(base) ?? 0) | (1 << KIND_GROUP[kind]));
    }
  }
  irregularGroups.set(table, groups);
  return groups;
}

// The well-formed entries of a form, kinds as indexes.
function entriesOf(table: FormTable, form: string): [string, number][] {
  const list: unknown = Object.hasOwn(table, form) ? table[form] : undefined;
  if (!Array.isArray(list)) return [];
  const entries: [string, number][] = [];
  for (const entry of list) {
    if (!Array.isArray(entry) || typeof entry[0] !== 'string') continue;
    const kind = FORM_KINDS.indexOf(entry[1]);
    if (kind !== -1) entries.push([entry[0], kind]);
  }
  return entries;
}

const isVowel = (c: string) => 'aeiou'.includes(c);

// A one-syllable base ending in one vowel and one consonant doubles it before
// a suffix ("hop", "hopped"), so "hoped" is not "hop" with "-ed".
const DOUBLES_LAST = /^[^aeiou]*[aeiou][^aeiouwxy]$/;

// A stem ending in a doubled consonant, as "stopp" in "stopped".
function doubled(stem: string): boolean {
  const last = stem.charAt(stem.length - 1);
  return (
    stem.length >= 3 &&
    last === stem.charAt(stem.length - 2) &&
    !isVowel(last) &&
    !'wxy'.includes(last)
  );
}

/** The bases the suffix rules give for `word`, with the kind each makes it, unchecked. */
export function regularBases(word: string): [base: string, kind: number][] {
  const bases: [string, number][] = [];
  const add = (base: string, ...kinds: number[]) => {
    if (base.length >= 2) for (const kind of kinds) bases.push([base, kind]);
  };
  // A suffix after its base ("walked"), after the base's silent e ("loved",
  // "making") or after the base's last consonant doubled ("stopped").
  const stems = (suffix: string, kind: number) => {
    if (!word.endsWith(suffix)) return;
    const stem = word.slice(0, -suffix.length);
    if (!DOUBLES_LAST.test(stem)) add(stem, kind);
    add(stem + 'e', kind);
    if (doubled(stem)) add(stem.slice(0, -1), kind);
  };
  // -s, -es, -ies: plural or third person singular.
  if (word.endsWith('s') && !word.endsWith('ss')) add(word.slice(0, -1), PLURAL, THIRD);
  if (/(?:s|x|z|ch|sh|o)es$/.test(word)) add(word.slice(0, -2), PLURAL, THIRD);
  if (word.endsWith('ies')) add(word.slice(0, -3) + 'y', PLURAL, THIRD);
  // -ed, -ied: past tense and past participle ("loved" is "love" with "-d").
  stems('ed', PAST);
  if (word.endsWith('ied')) add(word.slice(0, -3) + 'y', PAST);
  // -ing, -ying ("lying" of "lie").
  stems('ing', ING);
  if (word.endsWith('ying')) add(word.slice(0, -4) + 'ie', ING);
  // -er, -est, -ier, -iest.
  stems('er', COMPARATIVE);
  if (word.endsWith('ier')) add(word.slice(0, -3) + 'y', COMPARATIVE);
  stems('est', SUPERLATIVE);
  if (word.endsWith('iest')) add(word.slice(0, -4) + 'y', SUPERLATIVE);
  return bases;
}

/**
 * The headwords the trimmed, lower-cased `query` is a form of: irregular
 * forms first, then regular ones, each band by key in the English collation
 * and then in the order of FORM_KINDS; each key and kind once.
 */
export function formHints(query: string, words: FormWords, table: FormTable): FormHint[] {
  const form = query.trim().toLowerCase();
  if (form.length > MAX_WORD_LENGTH || !WORD.test(form)) return [];
  const found: { key: string; base: string; kind: number; band: number }[] = [];
  const seen = new Set<string>();
  const { others } = words;
  const consider = (
    key: string,
    position: number,
    count: number,
    base: string,
    kind: number,
    band: number,
  ) => {
    const id = `${kind} ${key}`;
    if (key === form || seen.has(id)) return;
    const parts = partsOf(words.index.get(key)!, position, count);
    if (parts !== 0 && (parts & KIND_PARTS[kind]) === 0) return;
    seen.add(id);
    found.push({ key, base, kind, band });
  };
  const offer = (base: string, kind: number, band: number) => {
    if (base === form) return;
    if (words.index.has(base)) consider(base, 0, 1, base, kind, band);
    for (let slot = others.first.get(base) ?? -1; slot !== -1; slot = others.slots[slot + 3]) {
      const { slots } = others;
      consider(others.keys[slots[slot]], slots[slot + 1], slots[slot + 2], base, kind, band);
    }
  };
  for (const [base, kind] of entriesOf(table, form)) offer(base, kind, 0);
  const groups = groupsOf(table);
  for (const [base, kind] of regularBases(form)) {
    if (((groups.get(base) ?? 0) & (1 << KIND_GROUP[kind])) === 0) offer(base, kind, 1);
  }
  const compare = englishCollator().compare;
  found.sort((a, b) => a.band - b.band || compare(a.key, b.key) || a.kind - b.kind);
  return found.map(({ key, base, kind }) => ({ key, base, kind: FORM_KINDS[kind] }));
}
