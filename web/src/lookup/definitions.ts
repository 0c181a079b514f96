// The English card's definitions: WordNet 3.0's senses of the key's
// headwords, chosen at build time for the very keys the page loads
// (web/build/definitions.ts writes /definitions.json; this module reads it).
//
// The file is one object of two members, both plain strings so that the
// parse makes no arrays or objects per sense:
// - "senses": every sense any key shows, once. A sense is its part of speech
//   (n, v, a or r) and its number of examples, then, apart by tabs, the
//   definition, the examples and the synset's words ("v2\tfollow a procedure
//   or take a course\tWe should go farther in this matter\tShe went through a
//   lot of trouble\tgo\tproceed\tmove"): as many words as the card may want,
//   its synonyms being those other than the headwords it is shown for.
// - "keys": lookup key to its groups, one a line: the headwords the group is
//   for, apart by "/", a tab, and the group's senses as positions in "senses"
//   apart by commas, parts of speech in the order the card shows them
//   ("honor/honour\t3,7,12"). A key whose headwords share every sense has
//   one group; "abandon / abandonment" has one for each word.
import { keyWords } from './key_words';

export type PartLetter = 'n' | 'v' | 'a' | 'r';

export const PART_NAMES: Readonly<Record<PartLetter, string>> = {
  n: 'noun',
  v: 'verb',
  a: 'adjective',
  r: 'adverb',
};

export interface Sense {
  part: PartLetter;
  definition: string;
  examples: string[];
  // The synset's words, spaces for WordNet's underscores, in its order.
  words: string[];
}

export interface DefinitionTable {
  senses: readonly string[];
  keys: Readonly<Record<string, string>>;
}

// Tabs and line breaks separate the packed fields: none may hold one.
const flat = (text: string) => text.replace(/[\t\n\r]+/g, ' ');

export function packSense({ part, definition, examples, words }: Sense): string {
  return [`${part}${examples.length}`, definition, ...examples, ...words].map(flat).join('\t');
}

const PACKED_HEAD = /^([nvar])(\d)$/;

/** The sense a packed string holds; null for one not of that shape. */
export function unpackSense(packed: unknown): Sense | null {
  if (typeof packed !== 'string') return null;
  const fields = packed.split('\t');
  const head = PACKED_HEAD.exec(fields[0]);
  if (head === null || fields.length < 2) return null;
  const count = Number(head[2]);
  if (fields.length < 2 + count) return null;
  return {
    part: head[1] as PartLetter,
    definition: fields[1],
    examples: fields.slice(2, 2 + count),
    words: fields.slice(2 + count).filter((word) => word !== ''),
  };
}

export interface PackedGroup {
  words: readonly string[];
  senses: readonly number[];
}

export function packKeyGroups(groups: readonly PackedGroup[]): string {
  return groups.map((g) => `${g.words.map(flat).join('/')}\t${g.senses.join(',')}`).join('\n');
}

// The senses of a part of speech shown before the "More" control.
export const OPEN_SENSES = 3;
// Synonyms shown with a sense.
export const SYNONYMS_SHOWN = 4;
// Examples shown with a sense (the build keeps no more).
export const EXAMPLES_SHOWN = 2;

export interface ShownSense {
  definition: string;
  examples: string[];
  synonyms: string[];
}

export interface PartSenses {
  part: PartLetter;
  senses: ShownSense[];
}

export interface DefinitionGroup {
  // The headwords the senses are of, as WordNet writes them (lower case).
  words: string[];
  parts: PartSenses[];
}

const sameWord = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

/** The key's own words: each alternative, its notes left out ("close" of "close [s]"). */
export function ownWords(key: string): string[] {
  return (keyWords(key)?.alternatives ?? []).map((words) => words.join(' '));
}

/**
 * The definitions of `key`, by headword and part of speech, in the order the
 * build wrote them; [] for a key the table lacks. A sense's synonyms are the
 * words of its synset other than the key's own ("honour" is none of "honor /
 * honour"). Positions outside the senses and senses of another shape are
 * passed over, so a table of another build shows what it can.
 */
export function definitionsOf(table: DefinitionTable, key: string): DefinitionGroup[] {
  if (!Object.hasOwn(table.keys, key)) return [];
  const packed = table.keys[key];
  if (typeof packed !== 'string') return [];
  const lines = packed.split('\n').flatMap((line) => {
    const tab = line.indexOf('\t');
    return tab <= 0 ? [] : [{ words: line.slice(0, tab).split('/'), senses: line.slice(tab + 1) }];
  });
  const own = [...ownWords(key), ...lines.flatMap((line) => line.words)];
  const groups: DefinitionGroup[] = [];
  for (const { words, senses } of lines) {
    const parts: PartSenses[] = [];
    for (const position of senses.split(',')) {
      const sense = unpackSense(table.senses[Number(position)]);
      if (sense === null) continue;
      let last = parts.at(-1);
      if (last === undefined || last.part !== sense.part) {
        last = { part: sense.part, senses: [] };
        parts.push(last);
      }
      last.senses.push({
        definition: sense.definition,
        examples: sense.examples.slice(0, EXAMPLES_SHOWN),
        synonyms: sense.words
          .filter((word) => !own.some((mine) => sameWord(mine, word)))
          .slice(0, SYNONYMS_SHOWN),
      });
    }
    if (parts.length > 0) groups.push({ words, parts });
  }
  return groups;
}

/** The parsed file, checked for its two members; throws on another shape. */
export function readDefinitionTable(value: unknown, path: string): DefinitionTable {
  const table = value as Partial<DefinitionTable> | null;
  if (
    typeof table !== 'object' ||
    table === null ||
    !Array.isArray(table.senses) ||
    typeof table.keys !== 'object' ||
    table.keys === null ||
    Array.isArray(table.keys)
  )
    throw new Error(`${path}: not an object of "senses" and "keys"`);
  return table as DefinitionTable;
}
