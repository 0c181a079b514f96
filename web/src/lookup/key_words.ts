// The words of an English lookup key, read the same way by the build (which
// packs the pronunciations of these words only) and by the card (which shows
// them and speaks the key).
//
// "/" separates alternatives ("abandon / abandonment"); brackets, quotes,
// commas and dashes around a word are not part of it ("(a name) to conjure
// with", "non --"); a part in square brackets is a note on the word, such as
// an ending ("close [s]"), and is not read. A key with any other token (digits,
// Myanmar letters, a run of letters longer than any English word) is not
// taken as English text at all: transcribing or speaking part of it would be
// wrong.

export interface KeyWords {
  // The words of each alternative, lower case, in order.
  alternatives: string[][];
}

// Longer than any word of a dictionary ("pneumonoultramicroscopicsilicovolcanoconiosis").
const MAX_WORD_LENGTH = 45;
// Past this, a key is a sentence or a paste rather than a headword.
const MAX_SPOKEN_LENGTH = 200;

const WORD = /^'?[a-z]+(?:['-][a-z]+)*'?$/;
const EDGE_PUNCTUATION = /^[()[\]{}"“”,;:!?.-]+|[()[\]{}"“”,;:!?.-]+$/g;

/** The key's words, or null when the key holds something that is not English words and punctuation. */
export function keyWords(key: string): KeyWords | null {
  const alternatives: string[][] = [];
  for (const alternative of key.toLowerCase().replace(/[‘’]/g, "'").split('/')) {
    const words: string[] = [];
    for (const token of alternative.split(/\s+/)) {
      if (/^\[.*\]$/.test(token)) continue;
      const word = token.replace(EDGE_PUNCTUATION, '');
      if (word === '') continue;
      if (!WORD.test(word) || word.length > MAX_WORD_LENGTH) return null;
      words.push(word);
    }
    if (words.length > 0) alternatives.push(words);
  }
  return alternatives.length > 0 ? { alternatives } : null;
}

/** What the key says aloud: its words, alternatives apart by a pause; null for nothing. */
export function spokenText(key: string): string | null {
  const words = keyWords(key);
  if (words === null) return null;
  const text = words.alternatives.map((a) => a.join(' ')).join(', ');
  return text.length > MAX_SPOKEN_LENGTH ? null : text;
}

// A word is looked up whole; a hyphenated one the table lacks ("time-honoured"), by its parts.
function lookupForms(word: string): string[] {
  return word.includes('-') ? [word, ...word.split('-').filter((p) => /[a-z]/.test(p))] : [word];
}

/** Every form the card may look up for the key: what the build keeps of the pronouncing dictionary. */
export function lookupWords(key: string): string[] {
  const words = keyWords(key);
  if (words === null || spokenText(key) === null) return [];
  return words.alternatives.flat().flatMap(lookupForms);
}

/** Word to pronunciation: a Map, or the page's parsed file behind a `get`. */
export interface PronunciationLookup {
  get(word: string): string | undefined;
}

export interface WordPronunciation {
  word: string;
  ipa: string;
}

/**
 * The pronunciations the table holds for the key's words, in key order, each
 * word once; `whole` when they are the key's one word, so the card need not
 * name it.
 */
export function pronunciationsOf(
  key: string,
  table: PronunciationLookup,
): { found: WordPronunciation[]; whole: boolean } {
  const words = keyWords(key);
  if (words === null || spokenText(key) === null) return { found: [], whole: false };
  const found: WordPronunciation[] = [];
  const seen = new Set<string>();
  for (const word of words.alternatives.flat()) {
    const ipa = table.get(word);
    const forms = ipa !== undefined ? [word] : lookupForms(word).slice(1);
    for (const form of forms) {
      const formIpa = table.get(form);
      if (formIpa === undefined || seen.has(form)) continue;
      seen.add(form);
      found.push({ word: form, ipa: formIpa });
    }
  }
  const single = words.alternatives.length === 1 && words.alternatives[0].length === 1;
  return {
    found,
    whole: single && found.length === 1 && found[0].word === words.alternatives[0][0],
  };
}
