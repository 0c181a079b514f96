// English word forms: when the query is an inflected form of headwords of the
// loaded data ("went", "children", "studied"), the headwords and what the
// form is ("past tense" of "go"). Every form is decided at build time
// (web/build/word_forms.ts), for the headwords of the very data the page
// loads: /word_forms.json maps each form to its entries, so a query costs one
// property look-up and no suffix rule runs here.
//
// The table's shape, one member a form: "went": "1*\tgo". Entries are apart
// by a line break; each is the kind (its index in FORM_KINDS, "*" when the
// form is irregular), a tab and the lookup key whose card the hint opens,
// then a tab and the headword as shown when that differs from the key
// ("closer": "6\tclose [s]\tclose").
import { englishCollator } from './english_order';
import type { WordIndex } from './word_index';

/** The packed table as parsed: form to its entries. */
export type FormTable = Record<string, string>;

/** A form's packed entries, or undefined for a form the table lacks. */
export type FormLookup = (form: string) => unknown;

/**
 * Looks forms up in the table's text as the build writes it (`{`, then one
 * member a line, forms in code unit order, then `}`), which is how the window
 * holds it: parsed, its some 18,000 members held several MiB more than the
 * text, a byte a character. A query is a binary search over the text, each
 * step reading the name of the line it falls in.
 */
export function formTextLookup(text: string): FormLookup {
  // Where the first name at or after `at` begins (a line is `"name":value`).
  const nameFrom = (at: number) => {
    const line = text.indexOf('\n"', Math.max(0, at - 2));
    return line === -1 ? text.length : line + 2;
  };
  return (form) => {
    // The names that may be the form begin in [low, high).
    let low = nameFrom(0);
    let high = text.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      const start = nameFrom(middle);
      if (start >= high) {
        high = middle;
        continue;
      }
      const end = text.indexOf('"', start);
      const name = text.slice(start, end);
      if (name < form) low = nameFrom(end);
      else if (name > form) high = start;
      else {
        let lineEnd = text.indexOf('\n', end);
        if (lineEnd === -1) lineEnd = text.length;
        return JSON.parse(text.slice(end + 2, lineEnd).replace(/,$/, '')) as unknown;
      }
    }
    return undefined;
  };
}

/** A form's packed entries in a parsed table or a table's text; undefined where it has none. */
export function packedEntries(table: FormTable | FormLookup, form: string): unknown {
  if (typeof table === 'function') return table(form);
  return Object.hasOwn(table, form) ? table[form] : undefined;
}

export interface FormHint {
  /** The lookup key whose card the hint opens. */
  key: string;
  /** The headword as shown. */
  base: string;
  /** What the query is of `base`, such as "past tense". */
  kind: string;
}

export const FORM_KINDS = [
  'plural',
  'past tense',
  'past participle',
  'past tense and past participle',
  '-ing form',
  'third person singular',
  'comparative',
  'superlative',
] as const;
export type FormKind = (typeof FORM_KINDS)[number];

export interface FormEntry {
  kind: number;
  irregular: boolean;
  key: string;
  base: string;
}

/** The parsed file, checked to be an object; throws naming `path` on another shape. */
export function readFormTable(value: unknown, path: string): FormTable {
  if (typeof value !== 'object' || value === null || Array.isArray(value))
    throw new Error(`${path}: not an object of word form to its entries`);
  return value as FormTable;
}

/** One entry as the table writes it. */
export function packFormEntry({ kind, irregular, key, base }: FormEntry): string {
  return `${kind}${irregular ? '*' : ''}\t${key}${base === key ? '' : `\t${base}`}`;
}

// "1*\tgo", "6\tclose [s]\tclose".
const ENTRY = /^([0-7])(\*?)\t([^\t\n]+)(?:\t([^\t\n]+))?$/;

/** The sound entries of a table's value; anything else is passed over. */
export function unpackFormEntries(packed: unknown): FormEntry[] {
  if (typeof packed !== 'string') return [];
  const entries: FormEntry[] = [];
  for (const line of packed.split('\n')) {
    const m = ENTRY.exec(line);
    if (m)
      entries.push({ kind: Number(m[1]), irregular: m[2] === '*', key: m[3], base: m[4] ?? m[3] });
  }
  return entries;
}

// One English word: letters, inner hyphens and apostrophes.
const WORD = /^[a-z]+(?:['-][a-z]+)*$/;
// Longer than any word of a dictionary; past it a query is no word form.
const MAX_WORD_LENGTH = 45;

/**
 * The headwords the trimmed, lower-cased `query` is a form of: irregular
 * forms first, then regular ones, each band by key in the English collation
 * and then in the order of FORM_KINDS. Entries whose key the index lacks are
 * passed over, so a table built for other data offers nothing it cannot open.
 */
export function formHints(
  query: string,
  index: WordIndex,
  table: FormTable | FormLookup,
): FormHint[] {
  const form = query.trim().toLowerCase();
  if (form.length > MAX_WORD_LENGTH || !WORD.test(form)) return [];
  const packed = packedEntries(table, form);
  if (packed === undefined) return [];
  const found = unpackFormEntries(packed).filter((entry) => index.has(entry.key));
  const compare = englishCollator().compare;
  found.sort(
    (a, b) => Number(b.irregular) - Number(a.irregular) || compare(a.key, b.key) || a.kind - b.kind,
  );
  return found.map(({ key, base, kind }) => ({ key, base, kind: FORM_KINDS[kind] }));
}
