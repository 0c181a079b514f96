// The headwords of the dictionary's English keys and the parts of speech its
// records' labels give them: what the word-form table is built for.
//
// A headword is a lookup key that is one English word, or one word of a key
// once its square-bracket notes are dropped ("close [s]" is "close"), or one
// alternative of a key ("honor / honour" is both "honor" and "honour"; the
// hint opens the whole key's card). An alternative takes its own label where
// the record gives one per alternative ("v.t. / n. "), else the whole label;
// a headword's parts of speech are those of all its key's records together.
import type { EnglishEntry } from '../src/lookup/records';
import { lookupKey } from '../src/lookup/word_index';
import { ADJECTIVE, ADVERB, NOUN, OTHER, VERB } from './english_sources';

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
  return labelPartsInOrder(label).reduce((parts, bit) => parts | bit, 0);
}

/** The parts of speech a label names, each once, in its order ("(adj/n)": adjective, noun). */
export function labelPartsInOrder(label: string): number[] {
  const parts: number[] = [];
  for (const word of label.toLowerCase().split(/[^a-z]+/)) {
    if (Object.hasOwn(LABEL_WORDS, word) && !parts.includes(LABEL_WORDS[word]))
      parts.push(LABEL_WORDS[word]);
  }
  return parts;
}

// One English word: letters, inner hyphens and apostrophes.
export const WORD = /^[a-z]+(?:['-][a-z]+)*$/;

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

export interface Headword {
  /** The lookup key whose card a hint opens. */
  key: string;
  word: string;
  /** The parts of speech its labels name, as bits; 0 when they name none. */
  labelled: number;
}

/** Every headword of the records' keys, in key order, each key and word once. */
export function dictionaryHeadwords(records: readonly EnglishEntry[]): Headword[] {
  const byKey = new Map<string, Headword[]>();
  for (const record of records) {
    if (typeof record?.word !== 'string') continue;
    const key = lookupKey(record.word);
    // A tab or line break would break the table's entries; no headword has one.
    if (key === '' || /[\t\n]/.test(key)) continue;
    const words = keyHeadwords(key);
    let headwords = byKey.get(key);
    if (headwords === undefined) {
      headwords = words.map((word) => ({ key, word: word ?? '', labelled: 0 }));
      byKey.set(key, headwords);
    }
    const label = typeof record.verb === 'string' ? record.verb : '';
    const split = words.length > 1 ? label.split('/') : [];
    words.forEach((_, position) => {
      headwords[position].labelled |= labelParts(
        split.length === words.length ? split[position] : label,
      );
    });
  }
  const all: Headword[] = [];
  for (const headwords of byKey.values()) {
    // A word twice in one key ("light / light") is one headword of both labels.
    const seen = new Map<string, Headword>();
    for (const headword of headwords) {
      if (headword.word === '') continue;
      const first = seen.get(headword.word);
      if (first !== undefined) first.labelled |= headword.labelled;
      else {
        seen.set(headword.word, headword);
        all.push(headword);
      }
    }
  }
  return all;
}
