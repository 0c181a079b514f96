// One import: reads every input, checks each value, puts the records in
// order and makes the three data files in memory. Writing is left to the
// caller, which writes nothing when an error was found.
import type { DataFileName } from '../../build/paths';
import type { EnglishEntry, KarenEntry } from '../../src/lookup/records';
import { checkValue, type Script } from './checks';
import { applyStrict, type Finding } from './findings';
import { MAX_HEAD_WORDS } from './glosses';
import { collectGarbage } from './memory';
import { readText } from './input';
import { storageForm } from './output';
import { deriveDictionary, findDuplicates, orderEnglish, orderKaren, type Placed } from './records';
import { type Field, readTable, type TableKind } from './table';
import { readWiktextract, WIKTIONARY_SOURCE } from './wiktextract';

export interface ImportOptions {
  /** Spreadsheet exports of English-to-Karen records. */
  english?: readonly string[];
  /** Spreadsheet exports of Karen-to-English records. */
  karen?: readonly string[];
  /** wiktextract JSON Lines files. */
  wiktionary?: readonly string[];
  /** Field to column header, for fields whose header is not guessed right. */
  columns?: Partial<Record<Field, string>>;
  /** `source` of English rows from a table without a source column. */
  source?: string;
  strict?: boolean;
}

export interface ImportResult {
  /** The files in their storage form, UTF-8. */
  files: Map<DataFileName, Buffer>;
  findings: Finding[];
  /** What was read and how, one line each, for the report. */
  notes: string[];
  counts: { english: number; karen: number; dictionary: number };
}

const FIELD_SCRIPTS: Record<Field, Script> = {
  word: 'english',
  verb: 'english',
  meaning: 'karen',
  const: 'english',
  source: 'english',
  karen: 'karen',
  english: 'english',
};
/** What each reader gives. */
interface Read {
  english: readonly Placed<EnglishEntry>[];
  karen: readonly Placed<KarenEntry>[];
  findings: readonly Finding[];
}

// Not push(...items): a list of a million records would not fit on the stack.
function append<T>(into: T[], items: readonly T[]): void {
  for (const item of items) into.push(item);
}

const HEADWORD: Record<TableKind, Field> = { english: 'word', karen: 'karen' };
const count = (n: number, one: string, many = `${one}s`) => `${n} ${n === 1 ? one : many}`;

/** Throws ImportError for input that cannot be read at all. */
export function runImport(options: ImportOptions): ImportResult {
  const english: Placed<EnglishEntry>[] = [];
  const karen: Placed<KarenEntry>[] = [];
  const findings: Finding[] = [];
  const notes: string[] = [];
  const collect = (read: Read) => {
    append(findings, read.findings);
    append(english, read.english);
    append(karen, read.karen);
  };

  const readTables = (kind: TableKind, files: readonly string[]) => {
    for (const file of files) {
      const table = readTable(file, readText(file), kind, options.columns ?? {});
      const mapped = Object.entries(table.columns).map(
        ([field, header]) => `${field} from ${JSON.stringify(header)}`,
      );
      const ignored = table.ignored.length
        ? `; ignored ${table.ignored.map((h) => JSON.stringify(h)).join(', ')}`
        : '';
      const unquoted = table.unquoted
        ? `; ${count(table.unquoted, 'quoted cell')} read without the quotes`
        : '';
      notes.push(
        `${file}: ${count(table.rows.length, 'row')}; ${mapped.join(', ')}${ignored}${unquoted}`,
      );
      for (const { line, values } of table.rows) {
        const headField = HEADWORD[kind];
        if ((values[headField] ?? '').trim() === '') {
          findings.push({
            kind: 'empty-headword',
            severity: 'error',
            at: { file, line, field: headField },
            message: 'empty headword in a row that holds other text',
          });
          continue;
        }
        for (const [field, value] of Object.entries(values) as [Field, string][]) {
          findings.push(...checkValue(value, { file, line, field }, FIELD_SCRIPTS[field]));
        }
        if (kind === 'english') {
          const record = {
            word: values.word!,
            verb: values.verb ?? '',
            meaning: values.meaning!,
            const: values.const ?? '',
            source: values.source ?? options.source ?? '',
          };
          english.push({ record, file, line });
        } else {
          karen.push({ record: { karen: values.karen!, english: values.english! }, file, line });
        }
      }
    }
  };
  readTables('english', options.english ?? []);
  readTables('karen', options.karen ?? []);

  for (const file of options.wiktionary ?? []) {
    const extract = readWiktextract(file, readText(file));
    collect(extract);
    notes.push(
      `${file}: ${count(extract.karen.length, 'Sgaw Karen entry', 'Sgaw Karen entries')} and ` +
        `${count(extract.english.length, 'English record')} from their glosses (source "${WIKTIONARY_SOURCE}"); ` +
        `skipped ${count(extract.otherLanguages, 'line')} of other languages; ` +
        `${count(extract.notInverted, 'gloss', 'glosses')} with no head word of at most ${MAX_HEAD_WORDS} words kept in the Karen records only`,
    );
  }

  collectGarbage();
  append(findings, findDuplicates(english, 'word'));
  append(findings, findDuplicates(karen, 'karen'));
  // Reported by input file, then by line.
  const fileOrder = [...new Set(findings.map((f) => f.at.file))];
  findings.sort(
    (a, b) => fileOrder.indexOf(a.at.file) - fileOrder.indexOf(b.at.file) || a.at.line - b.at.line,
  );

  collectGarbage();
  const englishRecords = orderEnglish(english).map((p) => p.record);
  const karenRecords = orderKaren(karen).map((p) => p.record);
  const dictionary = deriveDictionary(englishRecords);
  const files = new Map<DataFileName, Buffer>();
  for (const [name, value] of [
    ['cenglishtokaren.json', englishRecords],
    ['karentoenglish.json', karenRecords],
    ['dictionary.json', dictionary],
  ] as const) {
    collectGarbage();
    files.set(name, storageForm(value));
  }
  return {
    files,
    findings: options.strict ? applyStrict(findings) : findings,
    notes,
    counts: {
      english: englishRecords.length,
      karen: karenRecords.length,
      dictionary: Object.keys(dictionary).length,
    },
  };
}
