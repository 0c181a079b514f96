// The import from files: each fixture gives exactly its expected files and
// findings; bad input stops the import with a message naming the file and
// line; the command writes the output directory whole or not at all.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  renameSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { afterEach, beforeEach, describe, mock, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { checkDataFile } from '../build/data';
import { DATA_FILES } from '../build/paths';
import { formatFinding, ImportError } from '../tools/import/findings';
import { type ImportOptions, runImport } from '../tools/import/import';
import { main } from '../tools/import/main';
import { writeDataDir } from '../tools/import/output';

const WEB_ROOT = join(dirname(fileURLToPath(import.meta.url)), '..');
const FIXTURES = join(WEB_ROOT, 'test/fixtures/import');

const FIXTURE_RUNS: [string, ImportOptions][] = [
  ['spreadsheet', { english: ['english.csv'], karen: ['karen.tsv'] }],
  ['wiktionary', { wiktionary: ['ksw.jsonl'] }],
];

const inDir = (dir: string, options: ImportOptions): ImportOptions => ({
  english: options.english?.map((f) => join(dir, f)),
  karen: options.karen?.map((f) => join(dir, f)),
  wiktionary: options.wiktionary?.map((f) => join(dir, f)),
});

describe('fixtures', () => {
  for (const [name, options] of FIXTURE_RUNS) {
    test(`${name}: the expected files and findings`, () => {
      const dir = join(FIXTURES, name);
      const result = runImport(inDir(dir, options));
      for (const file of DATA_FILES) {
        const made = result.files.get(file)!;
        assert.equal(made.toString(), readFileSync(join(dir, 'expected', file), 'utf8'), file);
        checkDataFile(file, made);
      }
      const findings = result.findings.map((f) => formatFinding(f).replaceAll(`${dir}/`, ''));
      assert.deepEqual(
        findings,
        readFileSync(join(dir, 'findings.txt'), 'utf8').trimEnd().split('\n'),
      );
    });
  }
});

let work: string;
beforeEach(() => {
  work = mkdtempSync(join(tmpdir(), 'lexivane-import-'));
});
afterEach(() => rmSync(work, { recursive: true, force: true }));
const input = (name: string, content: string | Uint8Array) => {
  const path = join(work, name);
  writeFileSync(path, content);
  return path;
};

describe('bad input stops the import with a message naming the place', () => {
  // [what, files, options besides the files, message]
  const cases: [string, Record<string, string | Uint8Array>, Partial<ImportOptions>, RegExp][] = [
    [
      'a missing column',
      { 'e.csv': 'Headword,Notes\nabbot,x\n' },
      {},
      /^e\.csv: no column for meaning; the header row has "Headword", "Notes"; name it with --column meaning=HEADER$/,
    ],
    [
      'a mapped header that is not there',
      { 'e.csv': 'word,meaning\nabbot,က\n' },
      { columns: { meaning: 'Karen gloss' } },
      /^e\.csv: no column headed "Karen gloss" for meaning/,
    ],
    [
      'two columns with one header',
      { 'e.csv': 'word,Karen,karen\nabbot,က,ခ\n' },
      {},
      /^e\.csv: 2 columns are headed "karen"/,
    ],
    [
      'a file that is not there',
      {},
      { english: ['absent.csv'] },
      /absent\.csv: cannot read: no such file$/,
    ],
    [
      'invalid UTF-8',
      { 'e.csv': Uint8Array.from([...Buffer.from('word,meaning\nab,'), 0xe1, 0x80, 0x41, 0x0a]) },
      {},
      /^e\.csv:2: not valid UTF-8 \(byte 17 of the file\)/,
    ],
    [
      'UTF-16',
      { 'e.csv': Uint8Array.from([0xff, 0xfe, 0x77, 0x00]) },
      {},
      /^e\.csv: UTF-16 text, not UTF-8/,
    ],
    [
      'an unclosed quote',
      { 'e.csv': 'word,meaning\nabbot,"က\n' },
      {},
      /^e\.csv: Quote Not Closed.* line 2/,
    ],
    [
      'a row with another number of cells',
      { 'e.csv': 'word,meaning\nabbot,က,x\n' },
      {},
      /^e\.csv: Invalid Record Length: expect 2, got 3 on line 2$/,
    ],
    [
      'a malformed JSON line',
      { 'k.jsonl': '{"word":"က","lang_code":"ksw","senses":[]}\n\n{"word": "ခ",\n' },
      {},
      /^k\.jsonl:3: not valid JSON: /,
    ],
    [
      'a JSON line that is not an object',
      { 'k.jsonl': '["က"]\n' },
      {},
      /^k\.jsonl:1: expected a JSON object, found array$/,
    ],
    ['an empty file', { 'e.csv': '' }, {}, /^e\.csv: no header row$/],
  ];
  for (const [what, files, options, message] of cases) {
    test(what, () => {
      const paths = Object.keys(files).map((name) => input(name, files[name]));
      const run: ImportOptions = {
        english: paths.filter((p) => p.endsWith('.csv')),
        wiktionary: paths.filter((p) => p.endsWith('.jsonl')),
        ...options,
      };
      if (options.english) run.english = options.english.map((f) => join(work, f));
      assert.throws(
        () => runImport(run),
        (error: Error) =>
          error instanceof ImportError && message.test(error.message.replaceAll(`${work}/`, '')),
      );
    });
  }
});

describe('tables', () => {
  test('a mapping names columns whose headers are not guessed; semicolons are read as the separator', () => {
    const file = input('e.csv', 'Eng;Kar;Notes\nabbot;"စီၤသီဒိၣ်; သီခါဒိၣ်";x\n');
    const result = runImport({
      english: [file],
      columns: { word: 'Eng', meaning: 'kar' },
      source: 'A Word List',
    });
    assert.deepEqual(JSON.parse(result.files.get('cenglishtokaren.json')!.toString()), [
      { word: 'abbot', verb: '', meaning: 'စီၤသီဒိၣ်; သီခါဒိၣ်', const: '', source: 'A Word List' },
    ]);
    assert.match(result.notes[0], /word from "Eng", meaning from "Kar"; ignored "Notes"$/);
    // With no Karen input, the Karen records are made from the English ones.
    assert.deepEqual(JSON.parse(result.files.get('karentoenglish.json')!.toString()), [
      { karen: 'စီၤသီဒိၣ်', english: 'abbot' },
      { karen: 'သီခါဒိၣ်', english: 'abbot' },
    ]);
    assert.equal(
      result.notes[1],
      'no Karen input: derived 2 Karen records from the Karen meanings of 1 English record',
    );
  });

  test('Karen records alone give English ones from their glosses; a run with both derives nothing', () => {
    const karen = input('k.csv', 'karen,english\nပစိၤ,"1. a mosquito\n2. mist; damp air"\n');
    const result = runImport({ karen: [karen], source: 'A Word List' });
    assert.deepEqual(JSON.parse(result.files.get('cenglishtokaren.json')!.toString()), [
      { word: 'mist', verb: '', meaning: 'ပစိၤ', const: '', source: 'A Word List' },
      { word: 'mosquito', verb: '', meaning: 'ပစိၤ', const: '', source: 'A Word List' },
    ]);
    assert.match(
      result.notes[1],
      /^no English input: derived 2 English records from the glosses of 1 Karen record; 0 glosses/,
    );
    const english = input('e.csv', 'word,meaning\nlight,ကပီၤ\n');
    const both = runImport({ karen: [karen], english: [english] });
    assert.equal(both.notes.length, 2);
    assert.equal(JSON.parse(both.files.get('cenglishtokaren.json')!.toString()).length, 1);
  });

  test('TSV: a cell in the quoted form spreadsheets write is read without its quotes; other quotes are text', () => {
    const tsv = [
      'english\tkaren',
      'to say "hi"\tဆိုၣ်',
      '"quoted" first\tဆိုၣ်',
      'an open " quote\tဆိုၣ်',
      '"a ""b"" c" d\tဆိုၣ်',
      '"to say ""hi"""\tဆိုၣ်',
      '"two\r\nlines,\ta tab"\t"ကပီၤ"\r',
      '"no karen word"\t',
      '',
    ].join('\n');
    // (In the order of the Karen file: grouped by initial consonant.)
    const expected = [
      { karen: 'ကပီၤ', english: 'two\r\nlines,\ta tab' },
      { karen: 'ဆိုၣ်', english: 'to say "hi"' },
      { karen: 'ဆိုၣ်', english: '"quoted" first' },
      { karen: 'ဆိုၣ်', english: 'an open " quote' },
      { karen: 'ဆိုၣ်', english: '"a ""b"" c" d' },
      { karen: 'ဆိုၣ်', english: 'to say "hi"' },
    ];
    // Known by the extension, and by a tab in the header row of another name.
    for (const name of ['k.tsv', 'k.txt']) {
      const result = runImport({ karen: [input(name, tsv)] });
      assert.deepEqual(
        JSON.parse(result.files.get('karentoenglish.json')!.toString()),
        expected,
        name,
      );
      assert.match(result.notes[0], /: 7 rows; .*; 4 quoted cells read without the quotes$/);
      // Line 6 unquoted is line 2; the row after the cell of two lines starts on line 9.
      assert.deepEqual(
        result.findings.map((f) => formatFinding(f).replaceAll(`${work}/`, '')),
        [
          `warning: ${name}:6: karen: the same record as ${name}:2`,
          `warning: ${name}:7: english: "two\\r\\nlines,\\ta tab" holds U+0009 at character 12`,
          `error: ${name}:9: karen: empty headword in a row that holds other text`,
        ],
      );
    }
    // A quote that opens a cell and closes another swallows the tab and line
    // between them: the row comes out short, and the message says why.
    assert.throws(
      () => runImport({ karen: [input('k.tsv', 'english\tkaren\n"a\tb\nc\td"\n')] }),
      (error: Error) =>
        error.message.endsWith(
          'k.tsv:2: 1 cell where the header row has 2; a quoted cell runs from line 2 to line 3',
        ),
    );
    const csv = input('k.csv', 'english,karen\n"to say ""hi"", twice",ဆိုၣ်\n');
    assert.deepEqual(
      JSON.parse(
        runImport({ karen: [csv] })
          .files.get('karentoenglish.json')!
          .toString(),
      ),
      [{ karen: 'ဆိုၣ်', english: 'to say "hi", twice' }],
    );
  });

  test('rows that cannot be used are errors: an empty headword, a Karen entry without a word', () => {
    const csv = input('e.csv', 'word,meaning\n  ,ကပီၤ\nlight,ကပီၤ\n');
    const jsonl = input(
      'k.jsonl',
      '{"word":" ","lang_code":"ksw","senses":[{"glosses":["x"]}]}\n{"lang_code":"ksw"}\n',
    );
    const findings = runImport({ english: [csv], wiktionary: [jsonl] }).findings.map((f) =>
      formatFinding(f).replaceAll(`${work}/`, ''),
    );
    assert.deepEqual(findings, [
      'error: e.csv:2: word: empty headword in a row that holds other text',
      'error: k.jsonl:1: word: empty headword',
      'error: k.jsonl:2: word: expected a string, found undefined',
    ]);
  });

  test('duplicates: the later record is reported, also when it differs only in white space at the ends', () => {
    const csv = input('k.csv', 'karen,english\nပစိၤ,mist\nပစိၤ,mosquito\nပစိၤ,mist\n"ပစိၤ ",mist \n');
    const findings = runImport({ karen: [csv] }).findings.map((f) =>
      formatFinding(f).replaceAll(`${work}/`, ''),
    );
    assert.deepEqual(findings, [
      'warning: k.csv:4: karen: the same record as k.csv:2',
      'warning: k.csv:5: karen: the same record as k.csv:2, apart from white space at the ends',
    ]);
  });
});

describe('the command', () => {
  let output: string[];
  beforeEach(() => {
    output = [];
    mock.method(console, 'error', (line: string) => output.push(line));
    mock.method(console, 'log', (line: string) => output.push(line));
  });
  afterEach(() => mock.restoreAll());

  const wiktionary = join(FIXTURES, 'wiktionary/ksw.jsonl');
  const listing = (dir: string) =>
    Object.fromEntries(readdirSync(dir).map((f) => [f, readFileSync(join(dir, f), 'utf8')]));

  test('writes the files, replaces an earlier import, and ends with a summary by kind', () => {
    const out = join(work, 'nested/out');
    assert.equal(main(['--out', out, '--wiktionary', wiktionary]), 0);
    assert.equal(main(['--out', out, '--wiktionary', wiktionary]), 0);
    assert.deepEqual(listing(out), listing(join(FIXTURES, 'wiktionary/expected')));
    assert.deepEqual(readdirSync(join(work, 'nested')), ['out'], 'no temporary directory is left');
    assert.ok(output.includes('findings:\n  1 warning: entries without a gloss'));
    assert.equal(
      output.at(-1),
      `wrote ${out}: 6 English records, 4 Karen records, 6 headword definitions`,
    );
  });

  test('writes nothing on an error, with --strict on a warning, or over a directory of other files', () => {
    const out = join(work, 'out');
    mkdirSync(out);
    writeFileSync(join(out, 'dictionary.json'), '{}\n');
    const before = listing(out);

    assert.equal(main(['--out', out, '--wiktionary', wiktionary, '--strict']), 1);
    assert.equal(output.at(-1), 'import: 1 error (--strict); nothing written');
    assert.ok(
      output.includes(
        `error: ${wiktionary}:6: senses: no sense of "ခဲ" has a gloss; the entry is left out`,
      ),
    );
    assert.deepEqual(listing(out), before);

    const bad = input('e.csv', 'word,meaning\n,ကပီၤ\n');
    assert.equal(main(['--out', out, '--english', bad]), 1);
    assert.equal(output.at(-1), 'import: 1 error; nothing written');
    assert.deepEqual(listing(out), before);

    writeFileSync(join(out, 'notes.txt'), 'mine\n');
    assert.equal(main(['--out', out, '--wiktionary', wiktionary]), 1);
    assert.match(output.at(-1)!, /holds other files \(notes\.txt\)/);
    assert.equal(readFileSync(join(out, 'dictionary.json'), 'utf8'), '{}\n');

    assert.equal(main(['--out', join(work, 'new'), '--english', join(work, 'absent.csv')]), 1);
    assert.equal(existsSync(join(work, 'new')), false);
  });

  test('a failed swap keeps the earlier import: put back, or left aside and named', () => {
    const out = join(work, 'out');
    assert.equal(main(['--out', out, '--wiktionary', wiktionary]), 0);
    const earlier = listing(out);
    const files = runImport({ english: [input('e.csv', 'word,meaning\nlight,ကပီၤ\n')] }).files;
    // The real rename, failing at the given calls: the first call moves the
    // earlier import aside, the second moves the new one into place, a third
    // moves the earlier one back.
    const failingAt = (...refused: number[]) => {
      let calls = 0;
      return (from: string, to: string) => {
        if (refused.includes(++calls)) throw new Error(`rename ${calls} refused`);
        renameSync(from, to);
      };
    };

    assert.throws(
      () => writeDataDir(out, files, { rename: failingAt(2) }),
      (error: Error) =>
        error instanceof ImportError &&
        /: cannot move the new directory into place \(rename 2 refused\); the earlier one is back in place$/.test(
          error.message,
        ),
    );
    assert.deepEqual(listing(out), earlier);
    assert.deepEqual(readdirSync(work).sort(), ['e.csv', 'out'], 'nothing else is left');

    // When not even the move back works, the earlier import stays where it
    // was moved and the message says where.
    let aside = '';
    assert.throws(
      () => writeDataDir(out, files, { rename: failingAt(2, 3) }),
      (error: Error) => {
        aside = /nor the earlier one back; the earlier one is kept at (.*)$/.exec(
          error.message,
        )![1];
        return error instanceof ImportError;
      },
    );
    assert.equal(existsSync(out), false);
    assert.deepEqual(listing(aside), earlier);
  });

  test('an earlier import that cannot be removed after the swap: the new one is written, the earlier one named', () => {
    const out = join(work, 'out');
    assert.equal(main(['--out', out, '--wiktionary', wiktionary]), 0);
    const earlier = listing(out);
    const files = runImport({ english: [input('e.csv', 'word,meaning\nlight,ကပီၤ\n')] }).files;
    // Removal stops part way, as when a file in it cannot be deleted.
    const warning = writeDataDir(out, files, {
      remove: (dir) => {
        rmSync(join(dir, 'dictionary.json'));
        throw new Error('EBUSY: resource busy');
      },
    });
    assert.deepEqual(
      listing(out),
      Object.fromEntries([...files].map(([name, bytes]) => [name, bytes.toString()])),
    );
    const aside =
      /^the earlier content of .*\/out could not be removed \(EBUSY: resource busy\); what is left of it is at (.*): remove it by hand$/.exec(
        warning ?? '',
      )?.[1];
    assert.ok(aside, warning);
    const { 'dictionary.json': _, ...rest } = earlier;
    assert.deepEqual(listing(aside), rest);
  });

  test('usage errors', () => {
    assert.equal(main(['--wiktionary', wiktionary]), 2);
    assert.equal(main(['--out', work]), 2);
    assert.equal(main(['--out', work, '--wiktionary', wiktionary, '--column', 'headword=Word']), 2);
    assert.equal(main(['--out', work, '--bogus']), 2);
  });
});

test('npm run import reads paths from where it was started', () => {
  const dir = join(FIXTURES, 'spreadsheet');
  const out = join(work, 'out');
  const stdout = execFileSync(
    'npm',
    [
      'run',
      '--silent',
      '--prefix',
      WEB_ROOT,
      'import',
      '--',
      '--out',
      out,
      '--english',
      'english.csv',
      '--karen',
      'karen.tsv',
    ],
    {
      cwd: dir,
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'pipe'],
    },
  );
  assert.match(stdout, /^wrote .*: 9 English records, 7 Karen records, 8 headword definitions\n$/);
  for (const file of DATA_FILES)
    assert.equal(
      readFileSync(join(out, file), 'utf8'),
      readFileSync(join(dir, 'expected', file), 'utf8'),
    );
});
