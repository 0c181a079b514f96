// The definitions file the English card reads (/definitions.json; its shape
// is given in web/src/lookup/definitions.ts): WordNet 3.0's senses (Debian's
// wordnet-base, data.* through index.*) of the dictionary's English keys,
// and of nothing else.
//
// A key's WordNet words are the key itself where WordNet has it as a phrase
// ("water table" is water_table), else its headwords (headwords.ts: "close"
// of "close [s]", both words of "honor / honour"). The records' labels (and
// those a meaning holds inline: "(v)") say which of a word's senses are the
// entry's, as they say which forms it has:
// a word labelled an adjective ("close [s]", "(adj)") shows its adjective
// senses, not those of the verb "close [z]"; one labelled only as a part of
// speech WordNet has none of (the article "a", the preposition "in") shows
// none, since WordNet's "a" and "in" are other words spelt the same; one
// with no label shows all of WordNet's. The parts come in the order the
// labels first name them, else in WordNet's (noun, verb, adjective,
// adverb); within each, WordNet's order, which is by how often a sense is
// met. A word whose senses an earlier word of the key has shown already
// ("honour" beside "honor") joins that word's group instead of repeating
// them.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  EXAMPLES_SHOWN,
  ownWords,
  packKeyGroups,
  packSense,
  SYNONYMS_SHOWN,
  type DefinitionTable,
  type PackedGroup,
  type PartLetter,
  type Sense,
} from '../src/lookup/definitions';
import type { EnglishEntry } from '../src/lookup/records';
import { lookupKey } from '../src/lookup/word_index';
import { ADJECTIVE, ADVERB, NOUN, VERB, WORDNET_DIR } from './english_sources';
import { keyHeadwords, labelPartsInOrder } from './headwords';

export class DefinitionsError extends Error {}

const FILES: readonly [PartLetter, string, number][] = [
  ['n', 'noun', NOUN],
  ['v', 'verb', VERB],
  ['a', 'adj', ADJECTIVE],
  ['r', 'adv', ADVERB],
];
const LETTER_OF_BIT = new Map<number, PartLetter>(FILES.map(([letter, , bit]) => [bit, letter]));

function readSource(path: string): string {
  try {
    return readFileSync(path, 'latin1');
  } catch (error) {
    const reason = (error as NodeJS.ErrnoException).code === 'ENOENT' ? 'missing' : String(error);
    throw new DefinitionsError(`${path}: ${reason} (WordNet's senses: install wordnet-base)`);
  }
}

/** WordNet's senses, read on demand: a lemma's synsets, and a synset by its place. */
export interface WordNetSenses {
  /** The synsets of `lemma` (lower case, "_" for spaces) of part `part`, in WordNet's order. */
  synsets(lemma: string, part: PartLetter): readonly number[];
  /** The synset at `offset` of part `part`'s data file. */
  sense(part: PartLetter, offset: number): Sense;
}

/** The index and data files of `dir`, for the lemmas `wanted` only. */
export function readWordNetSenses(wanted: ReadonlySet<string>, dir = WORDNET_DIR): WordNetSenses {
  const index = new Map<string, number[]>();
  const data = new Map<PartLetter, string>();
  for (const [letter, name] of FILES) {
    const path = join(dir, `index.${name}`);
    // After the licence, whose lines begin with a space: "lemma pos synset_cnt
    // p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...".
    for (const line of readSource(path).split('\n')) {
      const end = line.indexOf(' ');
      if (end <= 0 || !wanted.has(line.slice(0, end))) continue;
      const fields = line.trim().split(' ');
      const count = Number(fields[2]);
      const pointers = Number(fields[3]);
      const offsets = fields.slice(6 + pointers, 6 + pointers + count).map(Number);
      if (offsets.length !== count || offsets.some((o) => !Number.isInteger(o)))
        throw new DefinitionsError(`${path}: "${fields[0]}": not an index line`);
      index.set(`${letter} ${fields[0]}`, offsets);
    }
    data.set(letter, readSource(join(dir, `data.${name}`)));
  }
  const senses = new Map<string, Sense>();
  return {
    synsets: (lemma, part) => index.get(`${part} ${lemma}`) ?? [],
    sense(part, offset) {
      const id = `${part}${offset}`;
      let sense = senses.get(id);
      if (sense === undefined) {
        const text = data.get(part)!;
        const end = text.indexOf('\n', offset);
        sense = parseSynset(text.slice(offset, end === -1 ? undefined : end), part);
        senses.set(id, sense);
      }
      return sense;
    },
  };
}

/**
 * One line of a data file: "offset lex_filenum ss_type w_cnt word lex_id
 * [word lex_id...] p_cnt [pointer...] [frames...] | gloss".
 */
export function parseSynset(line: string, part: PartLetter): Sense {
  const bar = line.indexOf(' | ');
  const fields = line.slice(0, bar === -1 ? undefined : bar).split(' ');
  const count = parseInt(fields[3], 16);
  if (bar === -1 || !(count > 0) || !/^\d{8}$/.test(fields[0]))
    throw new DefinitionsError(`WordNet data.${part}: not a synset line: ${line.slice(0, 60)}`);
  const words: string[] = [];
  for (let i = 0; i < count; i++) {
    // Adjectives may carry a mark of where they stand: "galore(ip)".
    const word = (fields[4 + 2 * i] ?? '').replace(/\([a-z]+\)$/, '').replace(/_/g, ' ');
    if (word !== '' && !words.includes(word)) words.push(word);
  }
  return { part, ...splitGloss(line.slice(bar + 3).trim()), words };
}

/**
 * A gloss's definition and examples: "follow a procedure; "We should go
 * farther"; "She went through a lot of trouble"". The parts apart by ";"
 * (outside quotes) that are quoted are examples, a quoted part after a colon
 * too ("female of domestic cattle: "`moo-cow' is a child's term""); what
 * follows an example's closing quote (its author) is dropped.
 */
export function splitGloss(gloss: string): { definition: string; examples: string[] } {
  const parts: string[] = [];
  let quoted = false;
  let start = 0;
  for (let i = 0; i < gloss.length; i++) {
    if (gloss[i] === '"') quoted = !quoted;
    else if (gloss[i] === ';' && !quoted) {
      parts.push(gloss.slice(start, i));
      start = i + 1;
    }
  }
  parts.push(gloss.slice(start));
  const definition: string[] = [];
  const examples: string[] = [];
  const example = (text: string) => {
    const close = text.lastIndexOf('"');
    const said = text.slice(1, close > 0 ? close : undefined).trim();
    if (said !== '') examples.push(said);
  };
  for (const raw of parts) {
    const part = raw.trim();
    if (part === '') continue;
    if (part.startsWith('"')) example(part);
    else if (examples.length > 0) continue;
    else {
      const colon = part.indexOf(': "');
      if (colon === -1) definition.push(part);
      else {
        definition.push(part.slice(0, colon));
        example(part.slice(colon + 2));
      }
    }
  }
  return { definition: definition.join('; '), examples };
}

// A key that is a phrase of words WordNet may hold as one ("water table").
const PHRASE = /^[a-z]+(?:['-][a-z]+)*(?: [a-z]+(?:['-][a-z]+)*)+$/;

/** The WordNet lemmas a key may have, the likelier first: the phrase, else its headwords. */
export function keyLemmas(key: string): { phrase: string | null; headwords: string[] } {
  return {
    phrase: PHRASE.test(key) ? key.replace(/ /g, '_') : null,
    headwords: [...new Set(keyHeadwords(key).filter((word): word is string => word !== null))],
  };
}

// A label in parentheses inside a meaning: "(v)", "(adj/n)", "(n.)".
const INLINE_LABEL = /\(\s*([a-z]+\.?(?:\s*\/\s*[a-z]+\.?)*)\s*\)/gi;

interface KeyLabels {
  key: string;
  // By alternative of the key: the parts its labels name, in their order.
  parts: number[][];
}

// Every key of the records, in file order, with the parts of speech its
// labels name for each alternative, in the order first named.
function keysWithLabels(records: readonly EnglishEntry[]): KeyLabels[] {
  const byKey = new Map<string, KeyLabels>();
  for (const record of records) {
    if (typeof record?.word !== 'string') continue;
    const key = lookupKey(record.word);
    if (key === '') continue;
    let entry = byKey.get(key);
    if (entry === undefined) {
      entry = { key, parts: [] };
      byKey.set(key, entry);
    }
    const alternatives = key.split('/').length;
    const label = typeof record.verb === 'string' ? record.verb : '';
    const split = label.split('/');
    // The second run's meanings name more parts inline: "ဖှံ, (v) ဒွဲၣ်ထီၣ်, (n) တၢ်ကပီၤ".
    const inline =
      typeof record.meaning === 'string'
        ? Array.from(record.meaning.matchAll(INLINE_LABEL), (m) => m[1]).join(' ')
        : '';
    for (let a = 0; a < alternatives; a++) {
      const named = labelPartsInOrder(
        `${split.length === alternatives ? split[a] : label} ${inline}`,
      );
      const list = (entry.parts[a] ??= []);
      for (const bit of named) if (!list.includes(bit)) list.push(bit);
    }
  }
  return [...byKey.values()];
}

// The alternative of `key` that `word` is: its labels order the word's parts.
function alternativeOf(key: string, word: string): number {
  const at = keyHeadwords(key).indexOf(word);
  return at === -1 ? 0 : at;
}

/** The definitions of the records' keys that WordNet has. */
export function definitionTable(
  records: readonly EnglishEntry[],
  read: (wanted: ReadonlySet<string>) => WordNetSenses = readWordNetSenses,
): DefinitionTable {
  const keys = keysWithLabels(records);
  const wanted = new Set<string>();
  for (const { key } of keys) {
    const { phrase, headwords } = keyLemmas(key);
    if (phrase !== null) wanted.add(phrase);
    for (const word of headwords) wanted.add(word);
  }
  const wordnet = read(wanted);

  // Each key's groups, senses by their id ("n1234"), before they are numbered.
  const keyGroups = new Map<string, { words: string[]; ids: string[] }[]>();
  const sensesById = new Map<string, Sense>();
  for (const { key, parts: labelled } of keys) {
    const { phrase, headwords } = keyLemmas(key);
    const whole = phrase !== null && FILES.some(([p]) => wordnet.synsets(phrase, p).length > 0);
    const lemmas = whole ? [phrase] : headwords;
    const groups: { words: string[]; ids: string[] }[] = [];
    const shown = new Set<string>();
    for (const lemma of lemmas) {
      const named = whole ? labelled.flat() : (labelled[alternativeOf(key, lemma)] ?? []);
      const order =
        named.length === 0
          ? FILES.map(([letter]) => letter)
          : [...new Set(named.flatMap((bit) => LETTER_OF_BIT.get(bit) ?? []))];
      const ids: string[] = [];
      for (const part of order) {
        for (const offset of wordnet.synsets(lemma, part)) {
          const id = `${part}${offset}`;
          if (!sensesById.has(id)) sensesById.set(id, wordnet.sense(part, offset));
          ids.push(id);
        }
      }
      if (ids.length === 0) continue;
      const word = lemma.replace(/_/g, ' ');
      const fresh = ids.filter((id) => !shown.has(id));
      if (fresh.length === 0) {
        groups.find((g) => g.ids.includes(ids[0]))!.words.push(word);
        continue;
      }
      for (const id of fresh) shown.add(id);
      groups.push({ words: [word], ids: fresh });
    }
    if (groups.length > 0) keyGroups.set(key, groups);
  }

  // The words each sense is shown for (its keys' own): no synonyms there, so
  // the card may need that many more of the synset's words.
  const shownFor = new Map<string, Set<string>>();
  for (const [key, groups] of keyGroups) {
    const own = [...ownWords(key), ...groups.flatMap((g) => g.words)];
    for (const { ids } of groups)
      for (const id of ids) {
        const set = shownFor.get(id) ?? new Set<string>();
        for (const word of own) set.add(word.toLowerCase());
        shownFor.set(id, set);
      }
  }

  const position = new Map<string, number>();
  const senses: string[] = [];
  for (const [id, sense] of [...sensesById].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) {
    const own = shownFor.get(id) ?? new Set<string>();
    const words: string[] = [];
    let others = 0;
    for (const word of sense.words) {
      if (others === SYNONYMS_SHOWN) break;
      words.push(word);
      if (!own.has(word.toLowerCase())) others++;
    }
    position.set(id, senses.length);
    senses.push(packSense({ ...sense, examples: sense.examples.slice(0, EXAMPLES_SHOWN), words }));
  }
  const packed: Record<string, string> = {};
  for (const [key, groups] of keyGroups) {
    const list: PackedGroup[] = groups.map(({ words, ids }) => ({
      words,
      senses: ids.map((id) => position.get(id)!),
    }));
    packed[key] = packKeyGroups(list);
  }
  return { senses, keys: packed };
}

/** The file's bytes for the records of cenglishtokaren.json (checked already). */
export function definitionsFile(englishJson: Uint8Array): Buffer {
  const records = JSON.parse(new TextDecoder().decode(englishJson)) as EnglishEntry[];
  return Buffer.from(JSON.stringify(definitionTable(records)) + '\n');
}
