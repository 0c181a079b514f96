// Which words of a card's text lead to entries of the dictionary: a word or
// phrase of English text (a Karen record's gloss, a definition, an example,
// a synonym) that is an English key opens that key's card, and a piece of an
// English entry's Karen meaning that is a Karen record opens that record's.
// A card holds a few hundred words at most, and each costs a few map
// look-ups: nothing here is built per keystroke, and the one index it needs
// (headwords of keys with notes or alternatives, Karen records by their
// matching form) is made once per loaded file.
//
// What a word of running text opens:
// - the key it is, ignoring case; for the words that follow it, the longest
//   phrase of up to five words that is a key ("water table", "a bone to
//   pick"), the words apart by single spaces;
// - else the key it is a headword of: "close" opens "close [s]", "honour"
//   opens "honor / honour" (the first such key in the file);
// - else, with the word-form table at hand, the key it is a form of
//   ("insects" opens "insect", "went" opens "go"), and "cat's" opens "cat".
// The card's own key is no link, nor are the commonest words of grammar
// ("a", "the", "of", "is"): they would make every gloss a row of links and
// lead nowhere a reader of the gloss wants to go.
import { karenForm } from './karen_form';
import type { KarenSearch } from './karen_match';
import { keyWords } from './key_words';
import { packedEntries, unpackFormEntries, type FormLookup, type FormTable } from './word_forms';
import type { WordIndex } from './word_index';

/** What a link opens: an English lookup key, or a Karen record by its place in the file. */
export type LinkTarget = { key: string } | { record: number };

/** Text as it stands, or a stretch of it that is a link. */
export type LinkedPiece = string | { text: string; target: LinkTarget };

// Words too common to lead anywhere: articles, the commonest prepositions,
// conjunctions and pronouns, and the forms of "be".
const GRAMMAR_WORDS = new Set(
  `a an the of to in on at by for with from into onto as or and nor but if so than that this
  these those which who whom whose what it its is are was were be been being am i me my we
  us our you your he him his she her they them their there not`.split(/\s+/),
);

// Longer than any word of a dictionary.
const MAX_WORD_LENGTH = 45;
// The most words of a phrase looked up as one key.
const MAX_PHRASE_WORDS = 5;

// A word of English text: letters, with apostrophes and hyphens inside.
const ENGLISH_WORD = /[A-Za-z]+(?:['’-][A-Za-z]+)*/g;

export interface EnglishKeys {
  readonly index: WordIndex;
  /** The key `phrase` (lower case, words apart by one space) is; undefined for none. */
  exact(phrase: string): string | undefined;
  /** The most words of a key that begins with `word` (lower case); 1 when none has more. */
  phraseWords(word: string): number;
  /** The key one word leads to beyond an exact key: as a headword, a form or a possessive. */
  word(word: string): string | undefined;
}

interface KeyParts {
  // The headwords of keys with notes or alternatives, to their key.
  headwords: Map<string, string>;
  // The first word of each key of several words, to the most words of one.
  phrases: Map<string, number>;
}

// Made once per index, at the first card that needs them.
const partsOfIndex = new WeakMap<WordIndex, KeyParts>();

function keyParts(index: WordIndex): KeyParts {
  let found = partsOfIndex.get(index);
  if (found !== undefined) return found;
  found = { headwords: new Map(), phrases: new Map() };
  for (const key of index.keys()) {
    const space = key.indexOf(' ');
    if (space > 0) {
      const first = key.slice(0, space);
      const count = key.split(' ').length;
      if ((found.phrases.get(first) ?? 1) < count) found.phrases.set(first, count);
    }
    if (!key.includes('/') && !key.includes('[')) continue;
    for (const alternative of keyWords(key)?.alternatives ?? []) {
      const headword = alternative.join(' ');
      if (!index.has(headword) && !found.headwords.has(headword))
        found.headwords.set(headword, key);
    }
  }
  partsOfIndex.set(index, found);
  return found;
}

/** The English keys of `index` as links find them, with word forms from `forms` where given. */
export function englishKeys(index: WordIndex, forms: FormTable | FormLookup | null): EnglishKeys {
  const exact = (phrase: string) => (index.has(phrase) ? phrase : undefined);
  const formKey = (word: string) => {
    if (forms === null) return undefined;
    return unpackFormEntries(packedEntries(forms, word)).find((entry) => index.has(entry.key))?.key;
  };
  return {
    index,
    exact,
    phraseWords: (word) => keyParts(index).phrases.get(word) ?? 1,
    word(word) {
      const headword = keyParts(index).headwords.get(word);
      if (headword !== undefined) return headword;
      const form = formKey(word);
      if (form !== undefined) return form;
      const possessive = /^(.+)'s$/.exec(word.replace(/’/g, "'"));
      return possessive
        ? (exact(possessive[1]) ?? keyParts(index).headwords.get(possessive[1]))
        : undefined;
    },
  };
}

/**
 * `text` in pieces, the words and phrases that lead to an English key made
 * links; `own` (the card's key) leads nowhere.
 */
export function linkEnglish(text: string, keys: EnglishKeys, own: string | null): LinkedPiece[] {
  const words = Array.from(text.matchAll(ENGLISH_WORD), (m) => ({
    start: m.index!,
    end: m.index! + m[0].length,
    lower: m[0].toLowerCase(),
  }));
  const pieces: LinkedPiece[] = [];
  let copied = 0;
  for (let i = 0; i < words.length; i++) {
    const first = words[i];
    if (first.lower.length > MAX_WORD_LENGTH) continue;
    let found: { key: string; last: number } | null = null;
    // The longest phrase first: its words apart by single spaces, no more
    // of them than a key that begins with the word has.
    const most = Math.min(MAX_PHRASE_WORDS, keys.phraseWords(first.lower));
    let phrase = first.lower;
    let last = i;
    const phrases: { phrase: string; last: number }[] = [{ phrase, last }];
    while (
      last + 1 < words.length &&
      last + 1 - i < most &&
      text.slice(words[last].end, words[last + 1].start) === ' '
    ) {
      last++;
      phrase += ' ' + words[last].lower;
      phrases.push({ phrase, last });
    }
    for (let p = phrases.length - 1; p >= 1 && found === null; p--) {
      const key = keys.exact(phrases[p].phrase);
      if (key !== undefined) found = { key, last: phrases[p].last };
    }
    if (found === null && !GRAMMAR_WORDS.has(first.lower)) {
      const key = keys.exact(first.lower) ?? keys.word(first.lower);
      if (key !== undefined) found = { key, last: i };
    }
    if (found === null || found.key === own) continue;
    const end = words[found.last].end;
    if (first.start > copied) pieces.push(text.slice(copied, first.start));
    pieces.push({ text: text.slice(first.start, end), target: { key: found.key } });
    copied = end;
    i = found.last;
  }
  if (copied < text.length) pieces.push(text.slice(copied));
  return pieces;
}

// --- Karen pieces of English-to-Karen meanings -------------------------------

/** The Karen records by the matching form of their text: the first record of each. */
export type KarenRecords = ReadonlyMap<string, number>;

/**
 * The records of `search` by their matching form, white space in it as one
 * space and none at either end ("ဒံး " is ဒံး), from the forms the Karen
 * matching computes for the list (about 20 ms for the dictionary's 6,342
 * records where they are not made yet: a view builds this in a task of its
 * own).
 */
export function karenRecords(search: KarenSearch): KarenRecords {
  const records = new Map<string, number>();
  search.folded.forEach((folded, position) => {
    const text = folded.replace(/\s+/g, ' ').trim();
    if (text !== '' && !records.has(text)) records.set(text, position);
  });
  return records;
}

// A Karen word: Myanmar letters and signs, without the script's digits and
// punctuation (၁၊ numbers a sense), and the invisible characters that may
// sit inside (the matching form drops them).
const KAREN_WORD = /[\u1000-\u103f\u1050-\u108f\u109a-\u109f\u200b-\u200d\u2060\ufeff]+/g;

/**
 * A Karen meaning in pieces ("ဖှံ,ကပီၤ, (v) ဒွဲၣ်ထီၣ်"), each run of Karen
 * letters that is a record's text, in the matching form, a link to that
 * record; runs apart by single spaces are tried as one text first, the
 * longest first ("ဆါဒံး ထီ").
 */
export function linkKaren(text: string, records: KarenRecords): LinkedPiece[] {
  const words = Array.from(text.matchAll(KAREN_WORD), (m) => ({
    start: m.index!,
    end: m.index! + m[0].length,
  }));
  const pieces: LinkedPiece[] = [];
  let copied = 0;
  for (let i = 0; i < words.length; i++) {
    let last = i;
    while (
      last + 1 < words.length &&
      last + 1 - i < MAX_PHRASE_WORDS &&
      text.slice(words[last].end, words[last + 1].start) === ' '
    )
      last++;
    let found: { record: number; last: number } | null = null;
    for (let end = last; end >= i && found === null; end--) {
      const record = records.get(karenForm(text.slice(words[i].start, words[end].end)));
      if (record !== undefined) found = { record, last: end };
    }
    if (found === null) continue;
    const start = words[i].start;
    const end = words[found.last].end;
    if (start > copied) pieces.push(text.slice(copied, start));
    pieces.push({ text: text.slice(start, end), target: { record: found.record } });
    copied = end;
    i = found.last;
  }
  if (copied < text.length) pieces.push(text.slice(copied));
  return pieces;
}
