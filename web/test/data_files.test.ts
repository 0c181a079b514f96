// Checking of the dictionary files: each kind of bad file is refused with a
// message naming the file, the record and the field, and a refused build
// leaves an existing output directory untouched. Also the shipped sample's
// storage form.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import {
  cpSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { buildSite } from '../build/build';
import { checkDataFile, DataError } from '../build/data';
import { DATA_FILES, type DataFileName } from '../build/paths';

const WEB_ROOT = join(dirname(fileURLToPath(import.meta.url)), '..');
const SAMPLE = join(WEB_ROOT, 'data');
const utf8 = (text: string) => new TextEncoder().encode(text);

// Temporary directories of this file, removed when it has run.
const made: string[] = [];
const temporaryDir = (prefix: string) => {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  made.push(dir);
  return dir;
};
after(() => {
  for (const dir of made) rmSync(dir, { recursive: true, force: true });
});
const english = (fields: Record<string, unknown>) => ({
  word: 'a ',
  verb: '',
  meaning: '',
  const: ' ',
  source: '',
  ...fields,
});

const BAD: [string, DataFileName, Uint8Array, RegExp][] = [
  [
    'not JSON',
    'cenglishtokaren.json',
    utf8('[{"word": '),
    /^cenglishtokaren\.json: not valid JSON/,
  ],
  [
    'not UTF-8',
    'karentoenglish.json',
    Uint8Array.from([0x5b, 0x22, 0xff, 0x22, 0x5d]),
    /^karentoenglish\.json: not valid UTF-8$/,
  ],
  [
    'not an array',
    'cenglishtokaren.json',
    utf8('{"a": 1}'),
    /^cenglishtokaren\.json: expected an array of records, found object$/,
  ],
  [
    'a record not an object',
    'karentoenglish.json',
    utf8('[{"karen":"က","english":""}, ["x"]]'),
    /^karentoenglish\.json: record 2: expected an object, found array$/,
  ],
  [
    'a missing field',
    'cenglishtokaren.json',
    utf8(
      JSON.stringify([english({}), english({}), { word: 'b ', verb: '', const: '', source: '' }]),
    ),
    /^cenglishtokaren\.json: record 3: field "meaning" is missing$/,
  ],
  [
    'a null field',
    'cenglishtokaren.json',
    utf8(JSON.stringify([english({ source: null })])),
    /^cenglishtokaren\.json: record 1: field "source": expected a string, found null$/,
  ],
  [
    'a number field',
    'karentoenglish.json',
    utf8('[{"karen": "က", "english": 7}]'),
    /^karentoenglish\.json: record 1: field "english": expected a string, found number$/,
  ],
  [
    'dictionary not an object',
    'dictionary.json',
    utf8('["abbot"]'),
    /^dictionary\.json: expected an object of strings, found array$/,
  ],
  [
    'a dictionary member not a string',
    'dictionary.json',
    utf8('{"a": "x", "abbot": {}}'),
    /^dictionary\.json: member 2 \("abbot"\): expected a string, found object$/,
  ],
  // JSON.parse takes an escaped lone surrogate; a UTF-8 reader (and D-Bus,
  // which carries the search provider's answers) does not, so the build
  // refuses it wherever it stands.
  [
    'a lone surrogate in a field',
    'karentoenglish.json',
    utf8('[{"karen": "က", "english": ""}, {"karen": "\\ud800", "english": ""}]'),
    /^karentoenglish\.json: record 2: field "karen": not well-formed Unicode \(a lone surrogate\)$/,
  ],
  [
    'a lone surrogate deep in another member',
    'cenglishtokaren.json',
    utf8(JSON.stringify([english({ note: { list: ['x', '\udc00'] } })])),
    /^cenglishtokaren\.json: record 1: field "note" > "list" > \[1\]: not well-formed Unicode/,
  ],
  [
    'a lone surrogate in a member name',
    'karentoenglish.json',
    utf8('[{"karen": "", "english": "", "\\udbff": ""}]'),
    /^karentoenglish\.json: record 1: field "\\udbff": not well-formed Unicode/,
  ],
  [
    'a lone surrogate in a dictionary member',
    'dictionary.json',
    utf8('{"a": "x", "abbot": "(n) \\ud83d"}'),
    /^dictionary\.json: member 2 \("abbot"\): not well-formed Unicode/,
  ],
];

describe('checkDataFile refuses', () => {
  for (const [what, name, bytes, message] of BAD) {
    test(what, () => {
      assert.throws(
        () => checkDataFile(name, bytes),
        (error: Error) => error instanceof DataError && message.test(error.message),
      );
    });
  }
});

test('empty files of the right shape and extra members are accepted', () => {
  for (const name of DATA_FILES)
    checkDataFile(name, utf8(name === 'dictionary.json' ? '{}' : '[]'));
  checkDataFile('karentoenglish.json', utf8('[{"karen": "", "english": "", "note": 1}]'));
  // An escaped surrogate pair is one well-formed character.
  checkDataFile('karentoenglish.json', utf8('[{"karen": "\\ud83d\\ude00", "english": ""}]'));
});

function dataDirWith(name: DataFileName, bytes: Uint8Array): string {
  const dir = temporaryDir('lexivane-data-');
  cpSync(SAMPLE, dir, { recursive: true });
  writeFileSync(join(dir, name), bytes);
  return dir;
}

function snapshot(dir: string): Record<string, string> {
  const files: Record<string, string> = {};
  for (const entry of readdirSync(dir, { recursive: true, encoding: 'utf8' })) {
    try {
      files[entry] = readFileSync(join(dir, entry), 'latin1');
    } catch {
      files[entry] = '<dir>';
    }
  }
  return files;
}

test('a bad data file fails the build and leaves the existing output as it was', async () => {
  const parent = temporaryDir('lexivane-out-');
  const out = join(parent, 'out');
  mkdirSync(out);
  writeFileSync(join(out, 'index.html'), 'previous build');
  const data = dataDirWith('karentoenglish.json', utf8('[{"karen": "က"}]'));

  await assert.rejects(
    buildSite({ outDir: out, dataDir: data }),
    /karentoenglish\.json: record 1: field "english" is missing/,
  );
  assert.deepEqual(snapshot(out), { 'index.html': 'previous build' });
  assert.deepEqual(readdirSync(parent), ['out'], 'no staging directory is left behind');

  // The command line reports the same on standard error with a failing status.
  const run = spawnSync(
    process.execPath,
    ['--import', 'tsx', 'build/build.ts', '--out', out, '--data', data],
    {
      cwd: WEB_ROOT,
      encoding: 'utf8',
    },
  );
  assert.equal(run.status, 1);
  assert.match(
    run.stderr,
    new RegExp(
      `^build: ${join(data, 'karentoenglish.json')}: record 1: field "english" is missing\\n$`,
    ),
  );
  assert.deepEqual(snapshot(out), { 'index.html': 'previous build' });
});

test('a good build replaces the previous output whole', async () => {
  const out = join(temporaryDir('lexivane-out-'), 'out');
  mkdirSync(out);
  writeFileSync(join(out, 'stale.html'), 'left from before');
  execFileSync(
    process.execPath,
    ['--import', 'tsx', 'build/build.ts', '--out', out, '--data', SAMPLE],
    { cwd: WEB_ROOT },
  );
  const files = readdirSync(out);
  assert.ok(!files.includes('stale.html'));
  assert.ok(files.includes('index.html'));
});

test('the shipped sample is in storage form', () => {
  for (const name of DATA_FILES) {
    const text = readFileSync(join(SAMPLE, name), 'utf8');
    assert.equal(text, `${JSON.stringify(JSON.parse(text), null, 2)}\n`, name);
    checkDataFile(name, utf8(text));
  }
});
