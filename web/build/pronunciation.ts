// The pronunciation file the English card loads: an object of word to its US
// pronunciation in IPA, for the words of the dictionary's English keys that
// the CMU Pronouncing Dictionary (npm cmu-pronouncing-dictionary) holds.
// Filtering to the keys keeps the table small: the whole dictionary has some
// 126,000 words, a dictionary's headwords a small part of them.
//
// A word said in several ways has them all, in the data's order, as a list
// ("read": ["rɛd", "rid"]; the data lists them as "read", "read(2)"); two
// transcriptions that give the same IPA are one. The data's comments
// ("# foreign") are dropped.
import { dictionary } from 'cmu-pronouncing-dictionary';
import type { EnglishEntry } from '../src/lookup/records';
import { lookupWords } from '../src/lookup/key_words';
import { lookupKey } from '../src/lookup/word_index';
import { arpabetToIpa, ArpabetError } from './arpabet';
import { transcriptions } from './english_sources';

export class PronunciationError extends Error {}

/** The pronunciations of `words` that `source` (word to ARPAbet) holds, sorted by word. */
export function pronunciationTable(
  words: Iterable<string>,
  source: Readonly<Record<string, string>> = dictionary,
): Record<string, string | string[]> {
  const table: Record<string, string | string[]> = {};
  for (const word of [...new Set(words)].sort()) {
    const ipa: string[] = [];
    for (const phones of transcriptions(word, source)) {
      try {
        const said = arpabetToIpa(phones);
        if (!ipa.includes(said)) ipa.push(said);
      } catch (error) {
        if (!(error instanceof ArpabetError)) throw error;
        throw new PronunciationError(
          `cmu-pronouncing-dictionary: "${word}": ${error.message} in "${phones}"`,
        );
      }
    }
    if (ipa.length > 0) table[word] = ipa.length === 1 ? ipa[0] : ipa;
  }
  return table;
}

/** The file's bytes for the records of cenglishtokaren.json (checked already). */
export function pronunciationFile(englishJson: Uint8Array): Buffer {
  const records = JSON.parse(new TextDecoder().decode(englishJson)) as EnglishEntry[];
  const words = records.flatMap((record) => lookupWords(lookupKey(record.word)));
  return Buffer.from(JSON.stringify(pronunciationTable(words)) + '\n');
}
