// What the inputs share in making records of glosses: the part-of-speech
// label of an English record, the head word or phrase of an English gloss
// (the English headword an inversion gives), and several senses joined into
// one English text.

// Part-of-speech names as the short labels the word lists use: wiktextract's
// names, and the full names of lexicon tools (LIFT's grammatical-info, MDF's
// \ps). Any other name is kept as it is.
const POS_LABELS: Record<string, string> = {
  noun: 'n',
  verb: 'v',
  adj: 'adj',
  adjective: 'adj',
  adv: 'adv',
  adverb: 'adv',
  pron: 'pron',
  pronoun: 'pron',
  prep: 'prep',
  preposition: 'prep',
  conj: 'conj',
  conjunction: 'conj',
  det: 'det',
  determiner: 'det',
  num: 'num',
  numeral: 'num',
  intj: 'int',
  interjection: 'int',
  particle: 'particle',
  name: 'name',
  phrase: 'phrase',
};

/** "(n)" for "noun" or "Noun", "(clf)" for "clf"; a label in parentheses as it stands; "" for none. */
export function posLabel(pos: string): string {
  const name = pos.trim();
  if (name === '' || /^\(.*\)$/.test(name)) return name;
  return `(${POS_LABELS[name.toLowerCase()] ?? name})`;
}

/** Longest head, in words, taken as an English headword; a longer one is a description. */
export const MAX_HEAD_WORDS = 4;

/**
 * The head English word or phrase of a gloss: without leading qualifiers
 * ("(transitive) "), cut before the first ; , : ( or line break, without a
 * final full stop, "to " of a verb or the article of a noun (both when the
 * part of speech is not known: ""). None when nothing is left or the head is
 * longer than MAX_HEAD_WORDS words.
 */
export function glossHead(gloss: string, pos: string): string | null {
  let head = gloss.replace(/^\s*(\([^)]*\)\s*)+/, '');
  head = head
    .split(/[;,:(\n]/)[0]
    .trim()
    .replace(/\.$/, '')
    .trim();
  if (pos === 'verb' || pos === '') head = head.replace(/^to\s+/i, '');
  if (pos === 'noun' || pos === '') head = head.replace(/^(a|an|the)\s+/i, '');
  if (head === '' || head.split(/\s+/).length > MAX_HEAD_WORDS) return null;
  return head;
}

/** One sense as it stands; several numbered "1. ", "2. ", a line each. */
export function joinSenses(senses: readonly string[]): string {
  return senses.length === 1 ? senses[0] : senses.map((t, n) => `${n + 1}. ${t}`).join('\n');
}
