// Spreadsheet exports: CSV or TSV in UTF-8 (a byte-order mark is dropped by the
// decoder), a header row, then one record a row. Columns are matched to the
// record fields by a mapping from the command line or, for fields it does not
// name, by common header names. Values are taken exactly as the cells hold
// them; a row whose every cell is blank is skipped.
//
// CSV follows RFC 4180 quoting (a quoted cell may hold the separator, line
// breaks and doubled quotes). Tab-separated exports quote only where they must:
// spreadsheets write a cell that holds a double quote, a tab or a line break
// as a quoted cell (tsvRows); a double quote anywhere else is text.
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
  /** Quoted TSV cells read without their quotes. */
  unquoted: number;
}

/** A row as read: the line it starts on and its cells. */
interface Cells {
  line: number;
  cells: string[];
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

// A TSV cell in quoted form begins with a double quote, ends with one right
// before a tab, a line break or the end of the text, and doubles every quote
// in between; it is read without the quotes, tabs and line breaks inside
// included. Any other cell runs to the next tab or line break as it stands,
// quotes and all (a cell that only begins with a quote, such as
// `"quoted" first`, is text). Where the quoted form ends: after its closing
// quote, or -1 when the cell at `at` is not in that form.
function quotedCellEnd(text: string, at: number): number {
  if (text[at] !== '"') return -1;
  for (let from = at + 1; ;) {
    const quote = text.indexOf('"', from);
    if (quote < 0) return -1;
    if (text[quote + 1] === '"') {
      from = quote + 2;
      continue;
    }
    const next = text[quote + 1];
    const ends =
      next === undefined ||
      next === '\t' ||
      next === '\n' ||
      (next === '\r' && text[quote + 2] === '\n');
    return ends ? quote + 1 : -1;
  }
}

const lineBreaks = (text: string, from: number, to: number) => {
  let n = 0;
  for (let at = text.indexOf('\n', from); at >= 0 && at < to; at = text.indexOf('\n', at + 1)) n++;
  return n;
};

/** Rows of a tab-separated text: a tab ends a cell, a line break (LF or CRLF) a row; empty lines are skipped. */
function tsvRows(file: string, text: string): { rows: Cells[]; unquoted: number } {
  const rows: Cells[] = [];
  let unquoted = 0;
  let line = 1;
  let at = 0;
  while (at < text.length) {
    const start = line;
    const cells: string[] = [];
    let quoted = 0;
    // Where a quoted cell of the row runs over lines, for the message on a row of another width.
    let spanned = '';
    for (;;) {
      const end = quotedCellEnd(text, at);
      if (end >= 0) {
        cells.push(text.slice(at + 1, end - 1).replaceAll('""', '"'));
        const breaks = lineBreaks(text, at, end);
        if (breaks && !spanned)
          spanned = `; a quoted cell runs from line ${line} to line ${line + breaks}`;
        line += breaks;
        quoted++;
        at = end;
      } else {
        let stop = at;
        while (stop < text.length && text[stop] !== '\t' && text[stop] !== '\n') stop++;
        const crlf = stop > at && text[stop] === '\n' && text[stop - 1] === '\r';
        cells.push(text.slice(at, crlf ? stop - 1 : stop));
        at = stop;
      }
      if (text[at] !== '\t') break;
      at++;
    }
    // After the last cell: the end of the text, LF, or CRLF (after a quoted cell).
    if (text[at] === '\r') at++;
    if (text[at] === '\n') {
      at++;
      line++;
    }
    if (cells.length === 1 && cells[0] === '' && quoted === 0) continue;
    const width = rows[0]?.cells.length ?? cells.length;
    if (cells.length !== width) {
      throw new ImportError(
        `${file}:${start}: ${cells.length} cell${cells.length === 1 ? '' : 's'} where the header row has ${width}${spanned}`,
      );
    }
    unquoted += quoted;
    rows.push({ line: start, cells });
  }
  return { rows, unquoted };
}

/** Rows of a comma- or semicolon-separated text, by RFC 4180; empty lines are skipped. */
function csvRows(file: string, text: string, delimiter: string): Cells[] {
  let records: { record: string[]; info: { bytes: number } }[];
  try {
    records = parse(text, {
      delimiter,
      quote: '"',
      record_delimiter: ['\r\n', '\n'],
      skip_empty_lines: true,
      info: true,
    }) as unknown as typeof records;
  } catch (error) {
    throw new ImportError(`${file}: ${(error as Error).message}`);
  }
  // The parser reports where each record ends (in UTF-8 bytes); a record
  // starts after the previous one and the empty lines that follow it.
  const bytes = Buffer.from(text, 'utf8');
  let breaks = 0;
  let scanned = 0;
  const lineAt = (offset: number) => {
    for (; scanned < offset; scanned++) if (bytes[scanned] === 0x0a) breaks++;
    return breaks + 1;
  };
  const startOf = (end: number) => {
    let at = end;
    while (bytes[at] === 0x0a || (bytes[at] === 0x0d && bytes[at + 1] === 0x0a))
      at += bytes[at] === 0x0d ? 2 : 1;
    return at;
  };
  return records.map(({ record }, r) => ({
    line: r === 0 ? 1 : lineAt(startOf(records[r - 1].info.bytes)),
    cells: record,
  }));
}

/** Reads a decoded table; `file` names it in messages. */
export function readTable(
  file: string,
  text: string,
  kind: TableKind,
  mapping: Partial<Record<Field, string>>,
): Table {
  const delimiter = delimiterOf(file, text);
  const { rows: read, unquoted } =
    delimiter === '\t'
      ? tsvRows(file, text)
      : { rows: csvRows(file, text, delimiter), unquoted: 0 };
  if (read.length === 0) throw new ImportError(`${file}: no header row`);

  const headers = read[0].cells;
  const columns = mapColumns(file, kind, headers, mapping);
  const rows: Row[] = [];
  for (const { line, cells } of read.slice(1)) {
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
    unquoted,
  };
}
