// The pronunciation file the English card loads: an object of word to its US
// pronunciation in IPA, for the words of the dictionary's English keys that
// the CMU Pronouncing Dictionary (npm cmu-pronouncing-dictionary) holds.
// Filtering to the keys keeps the table small: the whole dictionary has some
// 126,000 words, a dictionary's headwords a small part of them.
//
// Only a word's first pronunciation is kept ("read" as in "red"; the data
// lists its others as "read(2)"), and the data's comments ("# foreign") are
// dropped.
import { dictionary } from 'cmu-pronouncing-dictionary';
import type { EnglishEntry } from '../src/lookup/records';
import { lookupWords } from '../src/lookup/key_words';
import { lookupKey } from '../src/lookup/word_index';
import { arpabetToIpa, ArpabetError } from './arpabet';

export class PronunciationError extends Error {}

/** The pronunciations of `words` that `source` (word to ARPAbet) holds, sorted by word. */
export function pronunciationTable(
  words: Iterable<string>,
  source: Readonly<Record<string, string>> = dictionary,
): Record<string, string> {
  const table: Record<string, string> = {};
  for (const word of [...new Set(words)].sort()) {
    if (!Object.hasOwn(source, word)) continue;
    const phones = source[word].replace(/#.*$/, '');
    try {
      table[word] = arpabetToIpa(phones);
    } catch (error) {
      if (!(error instanceof ArpabetError)) throw error;
      throw new PronunciationError(
        `cmu-pronouncing-dictionary: "${word}": ${error.message} in "${source[word]}"`,
      );
    }
  }
  return table;
}

/** The file's bytes for the records of cenglishtokaren.json (checked already). */
export function pronunciationFile(englishJson: Uint8Array): Buffer {
  const records = JSON.parse(new TextDecoder().decode(englishJson)) as EnglishEntry[];
  const words = records.flatMap((record) => lookupWords(lookupKey(record.word)));
  return Buffer.from(JSON.stringify(pronunciationTable(words)) + '\n');
}
