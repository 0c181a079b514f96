// What the build knows of English words beyond the dictionary, read once per
// build: WordNet 3.0 (Debian's wordnet-base) for the parts of speech of words
// and their irregular forms, the word list of Debian's wamerican for which
// spellings are words at all, and the CMU Pronouncing Dictionary (npm
// cmu-pronouncing-dictionary) for how words sound.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { dictionary } from 'cmu-pronouncing-dictionary';

export const WORDNET_DIR = '/usr/share/wordnet';
export const WORD_LIST = '/usr/share/dict/american-english';

export class WordFormsError extends Error {}

export type Part = 'noun' | 'verb' | 'adj' | 'adv';
export const PARTS: readonly Part[] = ['noun', 'verb', 'adj', 'adv'];

// Parts of speech, as bits.
export const NOUN = 1;
export const VERB = 2;
export const ADJECTIVE = 4;
export const ADVERB = 8;
export const OTHER = 16;
export const PART_BITS: Readonly<Record<Part, number>> = {
  noun: NOUN,
  verb: VERB,
  adj: ADJECTIVE,
  adv: ADVERB,
};

function readSource(path: string, what: string): string {
  try {
    return readFileSync(path, 'utf8');
  } catch (error) {
    const reason = (error as NodeJS.ErrnoException).code === 'ENOENT' ? 'missing' : String(error);
    throw new WordFormsError(`${path}: ${reason} (${what})`);
  }
}

export interface WordNet {
  /** The four exception lists' text, by part of speech: lines "form base [base...]". */
  exceptions: Record<Part, string>;
  /** Every one-word lemma, lower case, to its parts of speech as bits. */
  parts: ReadonlyMap<string, number>;
}

/** WordNet's exception lists and its index of lemmas. */
export function readWordNet(dir: string = WORDNET_DIR): WordNet {
  const exceptions = {} as Record<Part, string>;
  const parts = new Map<string, number>();
  for (const part of PARTS) {
    exceptions[part] = readSource(
      join(dir, `${part}.exc`),
      "WordNet's word forms: install wordnet-base",
    );
    const index = readSource(join(dir, `index.${part}`), "WordNet's lemmas: install wordnet-base");
    // After the licence, which each line of begins with a space: "lemma pos ...".
    for (const line of index.split('\n')) {
      const end = line.indexOf(' ');
      if (end <= 0) continue;
      const lemma = line.slice(0, end);
      if (lemma.includes('_')) continue;
      parts.set(lemma, (parts.get(lemma) ?? 0) | PART_BITS[part]);
    }
  }
  return { exceptions, parts };
}

/** The words of a word list, one a line; lower-case ones only (no names). */
export function readWordList(path: string = WORD_LIST): ReadonlySet<string> {
  const text = readSource(path, 'the English word list: install wamerican');
  return new Set(text.split('\n').filter((word) => word !== '' && word === word.toLowerCase()));
}

/** Word to its ARPAbet transcriptions, as the pronouncing dictionary lists them. */
export type Pronouncing = Readonly<Record<string, string>>;

/**
 * Every distinct transcription of `word` in the pronouncing dictionary, in
 * its order ("read", then "read(2)", ...), without the data's comments
 * ("# foreign").
 */
export function transcriptions(word: string, source: Pronouncing = dictionary): string[] {
  const found: string[] = [];
  for (let n = 1; ; n++) {
    const entry = n === 1 ? word : `${word}(${n})`;
    if (!Object.hasOwn(source, entry)) break;
    const phones = source[entry].replace(/#.*$/, '').trim();
    if (!found.includes(phones)) found.push(phones);
  }
  return found;
}
