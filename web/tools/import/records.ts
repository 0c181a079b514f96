// Putting the records of every input together: duplicate records are
// reported, English records are ordered by headword in the English
// collation, Karen records grouped by initial consonant, and the headword
// object is derived from the English records. No value is changed.
import { englishCollator } from '../../src/lookup/english_order';
import type { EnglishEntry, KarenEntry } from '../../src/lookup/records';
import { lookupKey } from '../../src/lookup/word_index';
import type { Finding } from './findings';

/** A record with the file and line it was read from. */
export interface Placed<T> {
  record: T;
  file: string;
  line: number;
}

/**
 * The initial consonants in the order the Karen file groups its records: the
 * shipped file's groups, with ၡ (U+1061, SHA) after ဆ, where the Sgaw Karen
 * alphabet has it (the shipped file has no word beginning with it).
 */
export const KAREN_INITIALS = [...'ကခဂဃငစဆ', 'ၡ', ...'ညတထဒနပ', 'ၦ', ...'ဖဘမယရလဝသဟအဧ'];

/**
 * English records by lookup key in the English list's own collation (which
 * never follows the importing machine's locale); records of one key keep
 * their input order.
 */
export function orderEnglish<T extends { record: EnglishEntry }>(records: readonly T[]): T[] {
  const { compare } = englishCollator();
  return records
    .map((placed) => ({ placed, key: lookupKey(placed.record.word) }))
    .sort((a, b) => compare(a.key, b.key))
    .map(({ placed }) => placed);
}

/** Karen records grouped by initial consonant; other initials follow; input order within a group. */
export function orderKaren<T extends { record: KarenEntry }>(records: readonly T[]): T[] {
  const rank = (karen: string) => {
    const at = KAREN_INITIALS.indexOf(Array.from(karen.trimStart())[0] ?? '');
    return at < 0 ? KAREN_INITIALS.length : at;
  };
  return records
    .map((placed) => ({ placed, rank: rank(placed.record.karen) }))
    .sort((a, b) => a.rank - b.rank)
    .map(({ placed }) => placed);
}

/** A warning for each record equal to an earlier one, field by field, apart at most from white space at the ends. */
export function findDuplicates<T extends object>(
  records: readonly Placed<T>[],
  headField: keyof T & string,
): Finding[] {
  const seen = new Map<string, Placed<T>>();
  const findings: Finding[] = [];
  for (const placed of records) {
    const values = Object.values(placed.record) as string[];
    const key = JSON.stringify(values.map((v) => v.trim()));
    const first = seen.get(key);
    if (first === undefined) {
      seen.set(key, placed);
      continue;
    }
    const exact = JSON.stringify(values) === JSON.stringify(Object.values(first.record));
    findings.push({
      kind: 'duplicate',
      severity: 'warning',
      at: { file: placed.file, line: placed.line, field: headField },
      message: `the same record as ${first.file}:${first.line}${exact ? '' : ', apart from white space at the ends'}`,
    });
  }
  return findings;
}

/**
 * English headword (without surrounding white space, capitals kept) to
 * "(part of speech) definition"; the records of one headword are joined by
 * "; " in their order.
 */
export function deriveDictionary(records: readonly EnglishEntry[]): Record<string, string> {
  const entries = new Map<string, string[]>();
  for (const { word, verb, meaning } of records) {
    const label = verb.trim();
    const definition = [
      label === '' || /^\(.*\)$/.test(label) ? label : `(${label})`,
      meaning.trim(),
    ]
      .filter((part) => part !== '')
      .join(' ');
    const name = word.trim();
    const list = entries.get(name) ?? [];
    if (!list.includes(definition)) list.push(definition);
    entries.set(name, list);
  }
  return Object.fromEntries([...entries].map(([name, list]) => [name, list.join('; ')]));
}
