// Putting the records of every input together: duplicate records are
// reported, English records are ordered by headword in the English
// collation, Karen records grouped by initial consonant, and the headword
// object is derived from the English records. No value is changed.
import { englishCollator } from '../../src/lookup/english_order';
import type { EnglishEntry, KarenEntry } from '../../src/lookup/records';
import { lookupKey } from '../../src/lookup/word_index';
import { type Finding, formatPlace } from './findings';

/** A record with the file and line (with `entry`, the entry's position) it was read from. */
export interface Placed<T> {
  record: T;
  file: string;
  line: number;
  entry?: boolean;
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
  // Only records whose headword came before get a key of all their fields,
  // so that a list of a million records needs few keys.
  const byHeadword = new Map<string, Placed<T> | Map<string, Placed<T>>>();
  const findings: Finding[] = [];
  const keyOf = (placed: Placed<T>) =>
    JSON.stringify((Object.values(placed.record) as string[]).map((v) => v.trim()));
  for (const placed of records) {
    const head = String(placed.record[headField]).trim();
    let group = byHeadword.get(head);
    if (group === undefined) {
      byHeadword.set(head, placed);
      continue;
    }
    if (!(group instanceof Map)) {
      group = new Map([[keyOf(group), group]]);
      byHeadword.set(head, group);
    }
    const key = keyOf(placed);
    const first = group.get(key);
    if (first === undefined) {
      group.set(key, placed);
      continue;
    }
    const exact = Object.values(placed.record).every(
      (v, i) => v === Object.values(first.record)[i],
    );
    findings.push({
      kind: 'duplicate',
      severity: 'warning',
      at: { file: placed.file, line: placed.line, entry: placed.entry, field: headField },
      message: `the same record as ${formatPlace(first.file, first.line, first.entry)}${exact ? '' : ', apart from white space at the ends'}`,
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
