// One import: reads every input, checks each value, makes the direction no
// input gives from the other, puts the records in order and makes the three
// data files in memory. Writing is left to the caller, which writes nothing
// when an error was found.
import type { DataFileName } from '../../build/paths';
import type { EnglishEntry, KarenEntry } from '../../src/lookup/records';
import { checkValue, type Script } from './checks';
import { englishFromKaren, karenFromEnglish } from './derive';
import { applyStrict, type Finding } from './findings';
import { MAX_HEAD_WORDS } from './glosses';
import { collectGarbage } from './memory';
import { readText } from './input';
import { DEFAULT_KAREN_WS, readLift } from './lift';
import { storageForm } from './output';
import { deriveDictionary, findDuplicates, orderEnglish, orderKaren, type Placed } from './records';
import { FIELD_TYPES, readStardict } from './stardict';
import { type Field, readTable, type TableKind } from './table';
import { DEFAULT_RECORD_MARKER, readToolbox } from './toolbox';
import { readWiktextract, WIKTIONARY_SOURCE } from './wiktextract';

export interface ImportOptions {
  /** Spreadsheet exports of English-to-Karen records. */
  english?: readonly string[];
  /** Spreadsheet exports of Karen-to-English records. */
  karen?: readonly string[];
  /** wiktextract JSON Lines files. */
  wiktionary?: readonly string[];
  /** LIFT files (FieldWorks, Webonary). */
  lift?: readonly string[];
  /** The writing system of the LIFT lexical units to read: "ksw" when not given. */
  liftKaren?: string;
  /** Toolbox or Shoebox standard-format files with MDF markers. */
  toolbox?: readonly string[];
  /** The Toolbox record marker: "lx" when not given. */
  toolboxRecord?: string;
  /** StarDict .ifo files. */
  stardict?: readonly string[];
  /** Field to column header, for fields whose header is not guessed right. */
  columns?: Partial<Record<Field, string>>;
  /**
   * `source` of English records from a table without a source column, from
   * LIFT and Toolbox files (their file name otherwise), from StarDict (its
   * book name otherwise), and of those derived from Karen records.
   */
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
const byMarker = (counts: Map<string, number>) =>
  [...counts].map(([marker, n]) => `${marker} ${n}`).join(', ');

/** Throws ImportError for input that cannot be read at all. */
export function runImport(options: ImportOptions): ImportResult {
  const english: Placed<EnglishEntry>[] = [];
  const karen: Placed<KarenEntry>[] = [];
  const findings: Finding[] = [];
  const notes: string[] = [];
  // Whether some input gives records of each direction, whether or not it held any.
  const gives = { english: false, karen: false };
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
  gives.english = (options.english ?? []).length > 0;
  gives.karen = (options.karen ?? []).length > 0;

  for (const file of options.wiktionary ?? []) {
    gives.english = gives.karen = true;
    const extract = readWiktextract(file, readText(file));
    collect(extract);
    notes.push(
      `${file}: ${count(extract.karen.length, 'Sgaw Karen entry', 'Sgaw Karen entries')} and ` +
        `${count(extract.english.length, 'English record')} from their glosses (source "${WIKTIONARY_SOURCE}"); ` +
        `skipped ${count(extract.otherLanguages, 'line')} of other languages; ` +
        `${count(extract.notInverted, 'gloss', 'glosses')} with no head word of at most ${MAX_HEAD_WORDS} words kept in the Karen records only`,
    );
  }

  const liftKaren = options.liftKaren ?? DEFAULT_KAREN_WS;
  for (const file of options.lift ?? []) {
    gives.english = gives.karen = true;
    const lift = readLift(file, { karen: liftKaren, source: options.source });
    collect(lift);
    const deleted = lift.deleted ? ` (${lift.deleted} deleted, skipped)` : '';
    notes.push(
      `${file}: ${count(lift.entries, 'entry', 'entries')}${deleted}; ` +
        `${count(lift.karen.length, 'Karen record')} from their lexical units in "${liftKaren}" and ` +
        `${count(lift.english.length, 'English record')} from their English glosses (source "${lift.source}"); ` +
        `${count(lift.notInverted, 'sense')} with a definition and no gloss kept in the Karen records only`,
    );
  }

  const recordMarker = options.toolboxRecord ?? DEFAULT_RECORD_MARKER;
  for (const file of options.toolbox ?? []) {
    gives.english = gives.karen = true;
    const toolbox = readToolbox(file, readText(file), {
      record: recordMarker,
      source: options.source,
    });
    collect(toolbox);
    notes.push(
      `${file}: ${count(toolbox.records, 'record')} and ${count(toolbox.subentries, 'subentry', 'subentries')}; ` +
        `${count(toolbox.karen.length, 'Karen record')} and ` +
        `${count(toolbox.english.length, 'English record')} from their \\ge glosses (source "${toolbox.source}"); ` +
        `${count(toolbox.notInverted, 'sense')} with a definition and no gloss kept in the Karen records only`,
    );
    if (toolbox.leftOut.size)
      notes.push(`${file}: left out, by marker: ${byMarker(toolbox.leftOut)}`);
    if (toolbox.unknown.size)
      notes.push(`${file}: markers MDF does not define, left out: ${byMarker(toolbox.unknown)}`);
  }

  for (const file of options.stardict ?? []) {
    const dict = readStardict(file, { source: options.source });
    gives[dict.direction] = true;
    collect(dict);
    const made =
      dict.direction === 'karen'
        ? `${count(dict.karen.length, 'Karen record')} (headwords in the Myanmar script: ${dict.myanmarHeadwords} of ${dict.entries})`
        : `${count(dict.english.length, 'English record')} (source "${dict.source}"; headwords in the Myanmar script: ${dict.myanmarHeadwords} of ${dict.entries})`;
    const leftOut = [...dict.leftOut].map(
      ([type, n]) => `${count(n, 'field')} of ${FIELD_TYPES[type] ?? 'type'} (${type})`,
    );
    notes.push(
      `${file}: ${JSON.stringify(dict.bookname)}, ${count(dict.entries, 'entry', 'entries')} and ${count(dict.synonyms, 'synonym')}, read from ${dict.read.join(', ')}; ${made}` +
        (leftOut.length ? `; left out: ${leftOut.join(', ')}` : ''),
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

  if (gives.english && !gives.karen) {
    const derived = karenFromEnglish(english);
    append(karen, derived);
    notes.push(
      `no Karen input: derived ${count(derived.length, 'Karen record')} from the Karen meanings of ${count(english.length, 'English record')}`,
    );
  } else if (gives.karen && !gives.english) {
    const derived = englishFromKaren(karen, options.source ?? '');
    append(english, derived.records);
    notes.push(
      `no English input: derived ${count(derived.records.length, 'English record')} from the glosses of ${count(karen.length, 'Karen record')}; ` +
        `${count(derived.notInverted, 'gloss', 'glosses')} with no head word of at most ${MAX_HEAD_WORDS} words not inverted`,
    );
  }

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
