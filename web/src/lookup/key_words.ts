// The words of an English lookup key, read the same way by the build (which
// packs the pronunciations of these words only) and by the card (which shows
// them and speaks the key).
//
// "/" separates alternatives ("abandon / abandonment"); brackets, quotes,
// commas and dashes around a word are not part of it ("(a name) to conjure
// with", "non --"); a part in square brackets is a note on how to say the word
// before it, and is not read: "close [s]" and "close [z]" end in /s/ and /z/,
// "lead[say '-ed']" ends as "ed" is said. A key with any other token (digits,
// Myanmar letters, a run of letters longer than any English word) is not
// taken as English text at all: transcribing or speaking part of it would be
// wrong.

export interface KeyWords {
  // The words of each alternative, lower case, in order.
  alternatives: string[][];
  // The note after a word, by alternative and word: "s" of "close [s]".
  notes: Map<string, string>;
}

const noteAt = (alternative: number, word: number) => `${alternative} ${word}`;

// Longer than any word of a dictionary ("pneumonoultramicroscopicsilicovolcanoconiosis").
const MAX_WORD_LENGTH = 45;
// Past this, a key is a sentence or a paste rather than a headword.
const MAX_SPOKEN_LENGTH = 200;

const WORD = /^'?[a-z]+(?:['-][a-z]+)*'?$/;
const EDGE_PUNCTUATION = /^[()[\]{}"“”,;:!?.-]+|[()[\]{}"“”,;:!?.-]+$/g;

/** The key's words, or null when the key holds something that is not English words and punctuation. */
export function keyWords(key: string): KeyWords | null {
  const alternatives: string[][] = [];
  const notes = new Map<string, string>();
  for (const alternative of key.toLowerCase().replace(/[‘’]/g, "'").split('/')) {
    const words: string[] = [];
    // A note stands apart from its word or right after it: "lead[say '-ed']".
    for (const token of alternative.match(/\[[^\]]*\]|\[|[^\s[]+/g) ?? []) {
      if (/^\[.*\]$/.test(token)) {
        const note = token.slice(1, -1).trim();
        if (words.length > 0 && note !== '')
          notes.set(noteAt(alternatives.length, words.length - 1), note);
        continue;
      }
      const word = token.replace(EDGE_PUNCTUATION, '');
      if (word === '') continue;
      if (!WORD.test(word) || word.length > MAX_WORD_LENGTH) return null;
      words.push(word);
    }
    if (words.length > 0) alternatives.push(words);
  }
  return alternatives.length > 0 ? { alternatives, notes } : null;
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

// The ending a note says a word ends as: "ed" of "say '-ed'".
const SAY_ENDING = /^say\s+'?-?([a-z]+)'?$/;

/** Every form the card may look up for the key: what the build keeps of the pronouncing dictionary. */
export function lookupWords(key: string): string[] {
  const words = keyWords(key);
  if (words === null || spokenText(key) === null) return [];
  const endings = [...words.notes.values()].flatMap((note) => SAY_ENDING.exec(note)?.[1] ?? []);
  return [...words.alternatives.flat().flatMap(lookupForms), ...endings];
}

/** Word to its pronunciations, each distinct: a Map, or the page's parsed file behind a `get`. */
export interface PronunciationLookup {
  get(word: string): readonly string[] | undefined;
}

export interface WordPronunciation {
  word: string;
  /** The pronunciations to show, in the pronouncing dictionary's order. */
  ipa: readonly string[];
}

const bare = (ipa: string) => ipa.replace(/[ˈˌ]/g, '');

// The pronunciations a note picks: those ending in /s/ for "[s]", in /z/ for
// "[z]", as "ed" is said for "[say '-ed']"; all of them for a note that says
// nothing of sound, or that none fits.
function byNote(variants: readonly string[], note: string | undefined, table: PronunciationLookup) {
  if (note === undefined || variants.length < 2) return variants;
  let ending: string | undefined;
  if (/^[sz]$/.test(note)) ending = note;
  else {
    const said = SAY_ENDING.exec(note);
    const sound = said === null ? undefined : table.get(said[1]);
    if (sound?.length === 1) ending = bare(sound[0]);
  }
  if (ending === undefined) return variants;
  const picked = variants.filter((ipa) => bare(ipa).endsWith(ending));
  return picked.length > 0 ? picked : variants;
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
  words.alternatives.forEach((alternative, a) =>
    alternative.forEach((word, w) => {
      const note = words.notes.get(noteAt(a, w));
      const forms = table.get(word) !== undefined ? [word] : lookupForms(word).slice(1);
      for (const form of forms) {
        const variants = table.get(form);
        if (variants === undefined || seen.has(form)) continue;
        seen.add(form);
        found.push({ word: form, ipa: byNote(variants, form === word ? note : undefined, table) });
      }
    }),
  );
  const single = words.alternatives.length === 1 && words.alternatives[0].length === 1;
  return {
    found,
    whole: single && found.length === 1 && found[0].word === words.alternatives[0][0],
  };
}
