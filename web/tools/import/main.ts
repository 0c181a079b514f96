// The import command: writes the three dictionary data files into a new
// output directory from spreadsheet exports, Wiktionary extracts, LIFT,
// Toolbox and StarDict dictionaries.
// Usage (from web/): npm run import -- --out DIR [inputs] [options]
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { formatFinding, ImportError, summarise } from './findings';
import { runImport } from './import';
import { writeDataDir } from './output';
import { type Field, ENGLISH_FIELDS, KAREN_FIELDS } from './table';

const USAGE = `usage: npm run import -- --out DIR [--english FILE]... [--karen FILE]... [--wiktionary FILE]...
                         [--lift FILE]... [--toolbox FILE]... [--stardict FILE.ifo]...
                         [--column FIELD=HEADER]... [--lift-karen WS] [--toolbox-record MARKER]
                         [--source TEXT] [--strict]
  --english FILE     CSV or TSV of English-to-Karen records (fields word, verb, meaning, const, source)
  --karen FILE       CSV or TSV of Karen-to-English records (fields karen, english)
  --wiktionary FILE  wiktextract JSON Lines; Sgaw Karen entries (lang_code "ksw") are read
  --lift FILE        LIFT (FieldWorks, Webonary): lexical units in the Karen writing system, English glosses
  --toolbox FILE     Toolbox or Shoebox standard format with MDF markers (\\lx, \\ps, \\sn, \\ge, \\de, \\se)
  --stardict FILE    a StarDict .ifo, with the .idx, .dict or .dict.dz and .syn beside it
  --column F=HEADER  read field F from the column headed HEADER (otherwise guessed from the headers)
  --lift-karen WS    the writing system of the Karen lexical units in LIFT (default ksw)
  --toolbox-record M the record marker of Toolbox files (default lx)
  --source TEXT      source of English records from a table without a source column, LIFT, Toolbox
                     (default: the file name), StarDict (default: its book name) or Karen records
  --strict           treat every warning as an error
A run whose inputs give records of one direction only makes the other from them.
Writes cenglishtokaren.json, karentoenglish.json and dictionary.json into DIR, or nothing on an error.`;

const FIELDS: readonly string[] = [...ENGLISH_FIELDS, ...KAREN_FIELDS];

/** Runs the command with `args`; returns the exit status (0 written, 1 refused, 2 usage). */
export function main(args: string[]): number {
  let values;
  try {
    ({ values } = parseArgs({
      args,
      options: {
        out: { type: 'string' },
        english: { type: 'string', multiple: true },
        karen: { type: 'string', multiple: true },
        wiktionary: { type: 'string', multiple: true },
        lift: { type: 'string', multiple: true },
        toolbox: { type: 'string', multiple: true },
        stardict: { type: 'string', multiple: true },
        column: { type: 'string', multiple: true },
        'lift-karen': { type: 'string' },
        'toolbox-record': { type: 'string' },
        source: { type: 'string' },
        strict: { type: 'boolean' },
        help: { type: 'boolean' },
      },
    }));
  } catch (error) {
    console.error(`import: ${(error as Error).message}\n${USAGE}`);
    return 2;
  }
  if (values.help) {
    console.log(USAGE);
    return 0;
  }
  const inputs = [
    values.english,
    values.karen,
    values.wiktionary,
    values.lift,
    values.toolbox,
    values.stardict,
  ].flatMap((list) => list ?? []);
  if (!values.out || inputs.length === 0) {
    console.error(`import: ${values.out ? 'no input given' : '--out is required'}\n${USAGE}`);
    return 2;
  }
  const columns: Partial<Record<Field, string>> = {};
  for (const mapping of values.column ?? []) {
    const at = mapping.indexOf('=');
    const field = mapping.slice(0, at);
    if (at < 0 || !FIELDS.includes(field)) {
      console.error(
        `import: --column ${mapping}: expected FIELD=HEADER with FIELD one of ${FIELDS.join(', ')}`,
      );
      return 2;
    }
    columns[field as Field] = mapping.slice(at + 1);
  }

  try {
    const result = runImport({
      english: values.english,
      karen: values.karen,
      wiktionary: values.wiktionary,
      lift: values.lift,
      liftKaren: values['lift-karen'],
      toolbox: values.toolbox,
      toolboxRecord: values['toolbox-record'],
      stardict: values.stardict,
      columns,
      source: values.source,
      strict: values.strict,
    });
    for (const note of result.notes) console.error(note);
    for (const finding of result.findings) console.error(formatFinding(finding));
    const summary = summarise(result.findings);
    console.error(
      summary.length
        ? `findings:\n${summary.map((line) => `  ${line}`).join('\n')}`
        : 'findings: none',
    );
    const errors = result.findings.filter((f) => f.severity === 'error').length;
    if (errors) {
      console.error(
        `import: ${errors} error${errors === 1 ? '' : 's'}${values.strict ? ' (--strict)' : ''}; nothing written`,
      );
      return 1;
    }
    const leftBehind = writeDataDir(values.out, result.files);
    const { english, karen, dictionary } = result.counts;
    console.log(
      `wrote ${values.out}: ${english} English records, ${karen} Karen records, ${dictionary} headword definitions`,
    );
    if (leftBehind) console.error(`import: warning: ${leftBehind}`);
    return 0;
  } catch (error) {
    if (error instanceof ImportError) {
      console.error(`import: ${error.message}; nothing written`);
      return 1;
    }
    throw error;
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  // npm runs scripts in web/; paths on the command line are meant from where npm was started.
  if (process.env.INIT_CWD) process.chdir(process.env.INIT_CWD);
  process.exitCode = main(process.argv.slice(2));
}
