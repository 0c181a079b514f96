// One direction made from the other, for a run whose inputs give only one.
// English-to-Karen records give Karen-to-English ones: each Karen meaning is
// split at its separators (, ၊ ; : ။, line breaks and numbered senses such as
// "၁၊" or "1."), outside parentheses and brackets, and each piece holding a
// Myanmar-script letter becomes a Karen headword whose `english` lists the
// English headwords it came from. Karen-to-English records give
// English-to-Karen ones: each sense of the English gloss gives its head word
// or phrase, as a Wiktionary gloss does, and that head the Karen word.
import type { EnglishEntry, KarenEntry } from '../../src/lookup/records';
import { MYANMAR_LETTER } from './checks';
import { glossHead, joinSenses } from './glosses';
import type { Placed } from './records';

// An English headword has a letter of another script than Myanmar.
const ENGLISH_LETTER = /(?![\u1000-\u109F])\p{L}/u;
const SENSE_NUMBER = /(?<=^|\s)\(?[0-9\u1040-\u1049]{1,3}[.)\u104A\u104B](?=\s|$)/gu;
const SEPARATORS = new Set([',', '\u104A', ';', ':', '\u104B', '\n']);
// A label such as "(v) " or "(adj/n) " before a Karen word.
const LEADING_LABEL = /^(\([^)\u1000-\u109F]*\)\s*)+/u;

/** The Karen words and phrases of a meaning, in order. */
export function karenPieces(meaning: string): string[] {
  const text = meaning.replace(SENSE_NUMBER, '\n');
  const pieces: string[] = [];
  let depth = 0;
  let from = 0;
  for (let at = 0; at <= text.length; at++) {
    const c = text[at];
    if (c === '(' || c === '[') depth++;
    else if ((c === ')' || c === ']') && depth > 0) depth--;
    else if (at === text.length || (depth === 0 && SEPARATORS.has(c))) {
      pieces.push(text.slice(from, at));
      from = at + 1;
    }
  }
  return pieces
    .map((piece) => piece.trim().replace(LEADING_LABEL, '').trim())
    .filter((piece) => MYANMAR_LETTER.test(piece));
}

/** Karen-to-English records from the Karen meanings of English-to-Karen records, one a Karen word. */
export function karenFromEnglish(english: readonly Placed<EnglishEntry>[]): Placed<KarenEntry>[] {
  const byKaren = new Map<string, { first: Placed<EnglishEntry>; words: string[] }>();
  for (const placed of english) {
    const word = placed.record.word.trim();
    for (const karen of karenPieces(placed.record.meaning)) {
      const entry = byKaren.get(karen) ?? { first: placed, words: [] };
      if (!entry.words.includes(word)) entry.words.push(word);
      byKaren.set(karen, entry);
    }
  }
  return [...byKaren].map(([karen, { first, words }]) => ({
    record: { karen, english: joinSenses(words) },
    file: first.file,
    line: first.line,
    entry: first.entry,
  }));
}

/** The senses of an English gloss: numbered "1. ", "2. ", or the whole. */
export function englishSenses(english: string): string[] {
  const senses = /^\s*1\.\s/.test(english) ? english.split(/(?:^|\s+)\d{1,2}\.\s+/) : [english];
  return senses.map((sense) => sense.trim()).filter((sense) => sense !== '');
}

/** English-to-Karen records from the glosses of Karen-to-English records; `source` is theirs. */
export function englishFromKaren(
  karen: readonly Placed<KarenEntry>[],
  source: string,
): { records: Placed<EnglishEntry>[]; notInverted: number } {
  const records = new Map<string, Placed<EnglishEntry>>();
  let notInverted = 0;
  for (const placed of karen) {
    const meaning = placed.record.karen.trim();
    for (const sense of englishSenses(placed.record.english)) {
      const word = glossHead(sense, '');
      if (word === null || !ENGLISH_LETTER.test(word)) {
        notInverted++;
        continue;
      }
      const key = JSON.stringify([word, meaning]);
      if (!records.has(key)) {
        const record = { word, verb: '', meaning, const: '', source };
        records.set(key, { record, file: placed.file, line: placed.line, entry: placed.entry });
      }
    }
  }
  return { records: [...records.values()], notInverted };
}
