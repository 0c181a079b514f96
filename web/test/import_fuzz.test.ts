// The importer over random and mangled input files: CSV, TSV, JSON Lines,
// LIFT and Toolbox standard format built from the pieces real files hold
// (Karen syllables, quotes, separators, line ends, invisible and control
// characters, elements and markers nested at random), then cut short in the middle
// of a character, given stray quotes or bytes, an enormous cell or thousands
// of rows. Whatever comes in, the command ends with a message that names the
// input and writes nothing, or writes exactly the three files, which pass the
// build's checks. It never throws, and never leaves a partial or temporary
// directory behind. Bounded by a number of runs and a time limit.
import assert from 'node:assert/strict';
import {
  cpSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, mock, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import fc from 'fast-check';
import { checkDataFile } from '../build/data';
import { DATA_FILES } from '../build/paths';
import { main } from '../tools/import/main';

const EARLIER = join(
  dirname(fileURLToPath(import.meta.url)),
  'fixtures/import/wiktionary/expected',
);

let work: string;
before(() => {
  work = mkdtempSync(join(tmpdir(), 'lexivane-import-fuzz-'));
});
after(() => rmSync(work, { recursive: true, force: true }));

// Pieces of cell text: what word lists hold, and what breaks them.
const PIECE = fc.constantFrom(
  ...['ကပီၤ', 'ပစိၤ', 'တၢ်', 'ကစၢၢ်', 'ၦၤ', 'ဧ', 'ှ', '\u1031', '\u1039', '၁', 'abbot', 'to say'],
  ...['light ', 'n. ', '(v)', ' ', '"', '""', ',', ';', '\t', '\n', '\r\n', '\r', '{', '}'],
  ...['\uFEFF', '\u200B', '\u0000', '\u001B', '\uFFFD', 'á€', 'Ã©', 'w>rH', '\\', '\u2028'],
);
const TEXT = fc.oneof(
  { weight: 4, arbitrary: fc.array(PIECE, { maxLength: 6 }).map((p) => p.join('')) },
  { weight: 1, arbitrary: fc.string({ unit: 'binary', maxLength: 12 }) },
);
// Headers that name the two fields a table needs, mostly, and others.
const REQUIRED = { english: ['word', 'karen'], karen: ['karen', 'english'] };
const OTHER_HEADERS = ['verb', 'const', 'Source', 'Headword', 'Karen gloss', 'Notes', ''];
const headers = (kind: keyof typeof REQUIRED) =>
  fc.oneof(
    {
      weight: 5,
      arbitrary: fc.subarray(OTHER_HEADERS, { maxLength: 3 }).chain((others) =>
        fc.shuffledSubarray([...REQUIRED[kind], ...others], {
          minLength: others.length + 2,
        }),
      ),
    },
    {
      weight: 1,
      arbitrary: fc.array(fc.constantFrom(...OTHER_HEADERS, ...REQUIRED[kind]), {
        minLength: 1,
        maxLength: 4,
      }),
    },
  );

// A cell as a table holds it: quoted with its quotes doubled where it must be,
// as spreadsheets export it; bare; always quoted; or quoted carelessly.
const cell = (delimiter: string) =>
  fc
    .tuple(
      TEXT,
      fc.constantFrom('exported', 'exported', 'exported', 'exported', 'bare', 'quoted', 'careless'),
    )
    .map(([text, how]) => {
      const quoted = `"${text.replaceAll('"', '""')}"`;
      if (how === 'exported')
        return text.includes(delimiter) || /["\r\n]/.test(text) ? quoted : text;
      if (how === 'quoted') return quoted;
      return how === 'bare' ? text : `"${text}"${delimiter === '\t' ? '' : ' '}`;
    });

const table = fc
  .record({
    kind: fc.constantFrom('english', 'karen') as fc.Arbitrary<keyof typeof REQUIRED>,
    delimiter: fc.constantFrom(',', ';', '\t'),
    lineEnd: fc.constantFrom('\n', '\r\n'),
    bom: fc.boolean(),
    ext: fc.constantFrom('.csv', '.tsv', '.txt'),
  })
  .chain(({ kind, delimiter, lineEnd, bom, ext }) =>
    headers(kind).chain((names) =>
      fc
        .array(
          // Mostly rows of the header's width, some of another.
          fc.oneof(
            {
              weight: 8,
              arbitrary: fc.array(cell(delimiter), {
                minLength: names.length,
                maxLength: names.length,
              }),
            },
            { weight: 1, arbitrary: fc.array(cell(delimiter), { maxLength: names.length + 2 }) },
          ),
          { maxLength: 8 },
        )
        .map((rows) => ({
          option: `--${kind}`,
          ext,
          text:
            (bom ? '\uFEFF' : '') +
            [names, ...rows].map((cells) => cells.join(delimiter)).join(lineEnd) +
            lineEnd,
        })),
    ),
  );

// A wiktextract line: an entry of any shape, mostly Sgaw Karen, or not JSON at all.
const entry = fc.record(
  {
    word: fc.oneof(TEXT, fc.jsonValue({ maxDepth: 1 })),
    pos: fc.constantFrom('noun', 'verb', 'adj', '', 'x'),
    lang_code: fc.constantFrom('ksw', 'ksw', 'ksw', 'en'),
    senses: fc.oneof(
      fc.array(
        fc.oneof(
          fc.record({ glosses: fc.array(TEXT, { maxLength: 3 }) }),
          fc.jsonValue({ maxDepth: 2 }),
        ),
        { maxLength: 3 },
      ),
      fc.jsonValue({ maxDepth: 1 }),
    ),
  },
  { requiredKeys: ['lang_code'] },
);
const jsonLines = fc
  .array(
    fc.oneof(
      { weight: 5, arbitrary: entry.map((e) => JSON.stringify(e)) },
      { weight: 1, arbitrary: TEXT },
    ),
    { maxLength: 8 },
  )
  .map((lines) => ({ option: '--wiktionary', ext: '.jsonl', text: `${lines.join('\n')}\n` }));

// LIFT: its elements (and others) nested at random, with language tags and
// text mostly escaped, sometimes not; now and then a document type.
const LIFT_ELEMENTS = [
  ...['entry', 'entry', 'lexical-unit', 'form', 'text', 'text', 'sense', 'subsense', 'gloss'],
  ...['definition', 'grammatical-info', 'example', 'relation', 'span', 'lift'],
];
const escaped = (text: string) =>
  text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;');
const { node } = fc.letrec((tie) => ({
  node: fc.oneof(
    { depthSize: 'small' },
    fc.tuple(TEXT, fc.boolean()).map(([text, raw]) => (raw ? text : escaped(text))),
    fc
      .record({
        name: fc.constantFrom(...LIFT_ELEMENTS),
        lang: fc.constantFrom('ksw', 'ksw', 'en', 'en-GB', 'my', ''),
        value: fc.constantFrom('Noun', 'Verb', ''),
        deleted: fc.boolean(),
        children: fc.array(tie('node') as fc.Arbitrary<string>, { maxLength: 4 }),
      })
      .map(({ name, lang, value, deleted, children }) => {
        const attributes = [
          lang ? ` lang="${lang}"` : '',
          name === 'grammatical-info' ? ` value="${value}"` : '',
          name === 'entry' && deleted ? ' dateDeleted="2020-01-01"' : '',
        ].join('');
        return `<${name}${attributes}>${children.join('')}</${name}>`;
      }),
  ),
}));
const lift = fc
  .tuple(
    fc.constantFrom(
      '',
      '<?xml version="1.0" encoding="UTF-8"?>\n',
      '<!DOCTYPE lift [<!ENTITY a "b">]>\n',
      '<!DOCTYPE lift>\n',
    ),
    fc.array(node, { maxLength: 5 }),
  )
  .map(([head, entries]) => ({
    option: '--lift',
    ext: '.lift',
    text: `${head}<lift>\n${entries.join('\n')}\n</lift>\n`,
  }));

// Toolbox: lines of MDF markers and others with text, continuation lines,
// blank lines, mostly beginning with a record.
const toolboxLine = fc.oneof(
  {
    weight: 4,
    arbitrary: fc
      .tuple(
        fc.constantFrom(
          '\\lx',
          '\\se',
          '\\ps',
          '\\sn',
          '\\ge',
          '\\ge',
          '\\de',
          '\\xv',
          '\\zz',
          '\\_sh',
        ),
        TEXT,
      )
      .map(([marker, text]) => `${marker} ${text}`),
  },
  { weight: 1, arbitrary: TEXT },
  { weight: 1, arbitrary: fc.constant('') },
);
const toolbox = fc
  .tuple(fc.boolean(), fc.array(toolboxLine, { maxLength: 10 }))
  .map(([record, lines]) => ({
    option: '--toolbox',
    ext: '.sfm',
    text: `${record ? '\\lx ကပီၤ\n' : ''}${lines.join('\n')}\n`,
  }));

// What happens to a file on its way: nothing, or one of these to its bytes.
type Mangle = (bytes: Buffer) => Buffer;
const insert = (b: Buffer, where: number, bytes: Buffer) => {
  const at = Math.floor(b.length * where);
  return Buffer.concat([b.subarray(0, at), bytes, b.subarray(at)]);
};
const ENORMOUS = Buffer.from('ကပီၤ'.repeat(25_000));
const at = fc.double({ min: 0, max: 1, noNaN: true });
const mangle: fc.Arbitrary<Mangle> = fc.oneof(
  { weight: 4, arbitrary: fc.constant((b: Buffer) => b) },
  // Cut short, often inside a character of two or three bytes.
  { weight: 2, arbitrary: at.map((f) => (b: Buffer) => b.subarray(0, Math.floor(b.length * f))) },
  // A stray byte or quote.
  {
    weight: 2,
    arbitrary: fc.tuple(at, fc.constantFrom(0x22, 0x80, 0xc3, 0xe1, 0xff, 0x00, 0x0d)).map(
      ([f, byte]) =>
        (b: Buffer) =>
          insert(b, f, Buffer.of(byte)),
    ),
  },
  // An enormous cell: 300 kB of Karen text.
  { weight: 1, arbitrary: at.map((f) => (b: Buffer) => insert(b, f, ENORMOUS)) },
  // Many rows: everything after the first line again and again.
  {
    weight: 1,
    arbitrary: fc.integer({ min: 200, max: 2_000 }).map((times) => (b: Buffer) => {
      const rows = b.indexOf(0x0a) + 1;
      return rows === 0 ? b : Buffer.concat([b, ...Array(times).fill(b.subarray(rows))]);
    }),
  },
);

const listing = (dir: string) =>
  existsSync(dir)
    ? Object.fromEntries(readdirSync(dir).map((f) => [f, readFileSync(join(dir, f), 'utf8')]))
    : null;

test('any input: a clear error and nothing written, or exactly the three files', () => {
  let run = 0;
  fc.assert(
    fc.property(
      fc.oneof(table, jsonLines, lift, toolbox),
      mangle,
      fc.boolean(),
      fc.boolean(),
      ({ option, ext, text }, change, strict, earlier) => {
        const dir = join(work, `run-${++run}`);
        const input = join(dir, `input${ext}`);
        const out = join(dir, 'out');
        mkdirSync(dir);
        if (earlier) cpSync(EARLIER, out, { recursive: true });
        writeFileSync(input, change(Buffer.from(text)));
        const before = listing(out);

        const output: string[] = [];
        mock.method(console, 'error', (line: string) => output.push(line));
        mock.method(console, 'log', (line: string) => output.push(line));
        let status: number;
        try {
          status = main(['--out', out, option, input, ...(strict ? ['--strict'] : [])]);
        } finally {
          mock.restoreAll();
        }

        const last = output.at(-1) ?? '';
        const entries = readdirSync(dir).sort();
        if (status === 1) {
          assert.match(last, /^import: .*nothing written$/s);
          assert.ok(
            output.some((line) => line.includes(input)),
            `no message names the input:\n${output.join('\n').slice(0, 2000)}`,
          );
          assert.deepEqual(listing(out), before, 'the earlier output is unchanged');
          assert.deepEqual(entries, earlier ? ['input' + ext, 'out'] : ['input' + ext]);
        } else {
          assert.equal(status, 0, output.join('\n').slice(0, 2000));
          assert.match(last, /^wrote .*: \d+ English records, \d+ Karen records/s);
          assert.deepEqual(readdirSync(out).sort(), [...DATA_FILES].sort());
          for (const name of DATA_FILES) checkDataFile(name, readFileSync(join(out, name)));
          assert.deepEqual(entries, ['input' + ext, 'out'], 'no temporary directory is left');
        }
        rmSync(dir, { recursive: true, force: true });
      },
    ),
    { numRuns: 300, interruptAfterTimeLimit: 4_000, includeErrorInReport: true },
  );
});
