// Spreadsheet exports: CSV or TSV in UTF-8 (a byte-order mark is dropped by the
// decoder), a header row, then one record a row. Columns are matched to the
// record fields by a mapping from the command line or, for fields it does not
// name, by common header names. Values are taken exactly as the cells hold
// them; a row whose every cell is blank is skipped.
//
// CSV follows RFC 4180 quoting (a quoted cell may hold the separator, line
// breaks and doubled quotes). Tab-separated exports are not quoted: a double
// quote in a TSV cell is text, and every line is one row.
import { parse } from 'csv-parse/sync';
import { extname } from 'node:path';
import { ImportError } from './findings';

export const ENGLISH_FIELDS = ['word', 'verb', 'meaning', 'const', 'source'] as const;
export const KAREN_FIELDS = ['karen', 'english'] as const;
export type EnglishField = (typeof ENGLISH_FIELDS)[number];
export type KarenField = (typeof KAREN_FIELDS)[number];
export type Field = EnglishField | KarenField;
export type TableKind = 'english' | 'karen';

export const TABLE_FIELDS: Record<TableKind, readonly Field[]> = {
  english: ENGLISH_FIELDS,
  karen: KAREN_FIELDS,
};
const REQUIRED: Record<TableKind, readonly Field[]> = {
  english: ['word', 'meaning'],
  karen: ['karen', 'english'],
};

// Header names tried for each field, in order of preference, compared in
// lower case with runs of anything but letters and digits read as one space.
export const HEADER_GUESSES: Record<Field, readonly string[]> = {
  word: ['word', 'english', 'english word', 'headword', 'head word', 'entry', 'term', 'lemma'],
  verb: ['verb', 'pos', 'part of speech', 'word class', 'grammar', 'class'],
  meaning: [
    'meaning',
    'karen',
    'karen meaning',
    'karen gloss',
    'sgaw karen',
    'gloss',
    'translation',
    'definition',
  ],
  const: ['const', 'pronunciation', 'syllables', 'syllabification', 'phonetic'],
  source: ['source', 'reference', 'dictionary', 'origin'],
  karen: ['karen', 'karen word', 'sgaw karen', 'word', 'headword', 'head word', 'entry', 'term'],
  english: [
    'english',
    'english meaning',
    'english gloss',
    'meaning',
    'gloss',
    'definition',
    'translation',
  ],
};

export interface Row {
  line: number;
  values: Partial<Record<Field, string>>;
}

export interface Table {
  rows: Row[];
  /** Field to the header it was read from, for the report. */
  columns: Partial<Record<Field, string>>;
  ignored: string[];
}

const simplify = (header: string) =>
  header
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, ' ')
    .trim();

function delimiterOf(file: string, text: string): string {
  const ext = extname(file).toLowerCase();
  if (ext === '.tsv' || ext === '.tab') return '\t';
  const header = text.slice(0, text.search(/\r?\n|$/));
  if (header.includes('\t')) return '\t';
  const count = (c: string) => header.split(c).length - 1;
  return count(';') > count(',') ? ';' : ',';
}

const listHeaders = (headers: string[]) => headers.map((h) => JSON.stringify(h)).join(', ');

/** Which column each field is read from: the mapping first, then the guesses. */
export function mapColumns(
  file: string,
  kind: TableKind,
  headers: string[],
  mapping: Partial<Record<Field, string>>,
): Map<Field, number> {
  const columns = new Map<Field, number>();
  const taken = new Set<number>();
  const one = (field: Field, matches: number[], wanted: string) => {
    if (matches.length > 1) {
      throw new ImportError(
        `${file}: ${matches.length} columns are headed ${JSON.stringify(wanted)}; name the one for ${field} by a header of its own`,
      );
    }
    columns.set(field, matches[0]);
    taken.add(matches[0]);
  };
  for (const field of TABLE_FIELDS[kind]) {
    const wanted = mapping[field];
    if (wanted === undefined) continue;
    let matches = headers.flatMap((h, i) => (h === wanted ? [i] : []));
    if (matches.length === 0)
      matches = headers.flatMap((h, i) => (simplify(h) === simplify(wanted) ? [i] : []));
    if (matches.length === 0) {
      throw new ImportError(
        `${file}: no column headed ${JSON.stringify(wanted)} for ${field}; the header row has ${listHeaders(headers)}`,
      );
    }
    one(field, matches, wanted);
  }
  for (const field of TABLE_FIELDS[kind]) {
    if (columns.has(field)) continue;
    for (const guess of HEADER_GUESSES[field]) {
      const matches = headers.flatMap((h, i) =>
        !taken.has(i) && simplify(h) === guess ? [i] : [],
      );
      if (matches.length) {
        one(field, matches, guess);
        break;
      }
    }
  }
  for (const field of REQUIRED[kind]) {
    if (!columns.has(field)) {
      throw new ImportError(
        `${file}: no column for ${field}; the header row has ${listHeaders(headers)}; name it with --column ${field}=HEADER`,
      );
    }
  }
  return columns;
}

/** Reads a decoded table; `file` names it in messages. */
export function readTable(
  file: string,
  text: string,
  kind: TableKind,
  mapping: Partial<Record<Field, string>>,
): Table {
  let records: { record: string[]; info: { bytes: number } }[];
  const delimiter = delimiterOf(file, text);
  try {
    records = parse(text, {
      delimiter,
      quote: delimiter === '\t' ? false : '"',
      record_delimiter: ['\r\n', '\n'],
      skip_empty_lines: true,
      info: true,
    }) as unknown as typeof records;
  } catch (error) {
    throw new ImportError(`${file}: ${(error as Error).message}`);
  }
  if (records.length === 0) throw new ImportError(`${file}: no header row`);

  // The parser reports where each record ends (in UTF-8 bytes); a record
  // starts after the previous one and the empty lines that follow it.
  const bytes = Buffer.from(text, 'utf8');
  let lineBreaks = 0;
  let scanned = 0;
  const lineAt = (offset: number) => {
    for (; scanned < offset; scanned++) if (bytes[scanned] === 0x0a) lineBreaks++;
    return lineBreaks + 1;
  };
  const startOf = (end: number) => {
    let at = end;
    while (bytes[at] === 0x0a || (bytes[at] === 0x0d && bytes[at + 1] === 0x0a))
      at += bytes[at] === 0x0d ? 2 : 1;
    return at;
  };

  const headers = records[0].record;
  const columns = mapColumns(file, kind, headers, mapping);
  const rows: Row[] = [];
  for (let r = 1; r < records.length; r++) {
    const line = lineAt(startOf(records[r - 1].info.bytes));
    const cells = records[r].record;
    if (cells.every((cell) => cell.trim() === '')) continue;
    const values: Partial<Record<Field, string>> = {};
    for (const [field, column] of columns) values[field] = cells[column];
    rows.push({ line, values });
  }
  const used = new Set(columns.values());
  return {
    rows,
    columns: Object.fromEntries([...columns].map(([field, i]) => [field, headers[i]])),
    ignored: headers.filter((_, i) => !used.has(i)),
  };
}
