// English word forms: the cases of tests/lookup_hints.json ("forms") over its
// small dictionary, with the table the build makes for it from the real
// WordNet, word list and pronouncing dictionary; bad input; what the build
// names each irregular form.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { readWordList, readWordNet, WORDNET_DIR } from '../build/english_sources';
import { keyHeadwords, labelParts } from '../build/headwords';
import {
  formTable,
  formTableText,
  readWordSources,
  wordFormsFile,
  WordFormsError,
} from '../build/word_forms';
import type { EnglishEntry } from '../src/lookup/records';
import { buildWordIndex } from '../src/lookup/word_index';
import { formHints, formTextLookup, type FormTable } from '../src/lookup/word_forms';

interface Case {
  query: string;
  hints: [key: string, kind: string][];
  why: string;
}
const shared = JSON.parse(
  readFileSync(new URL('../../tests/lookup_hints.json', import.meta.url), 'utf8'),
).forms as { english: EnglishEntry[]; cases: Case[] };

const sources = readWordSources();
const table = formTable(shared.english, sources);
const index = buildWordIndex(shared.english);

test('the shared cases: forms, their kinds and order, refusals by part of speech', () => {
  assert.ok(shared.cases.length > 0);
  for (const { query, hints, why } of shared.cases) {
    const found = formHints(query, index, table);
    assert.deepEqual(
      found.map((hint) => [hint.key, hint.kind]),
      hints,
      `${why}: ${JSON.stringify(query)}`,
    );
  }
});

test('a hint names the headword as shown beside the key it opens', () => {
  const rows: [string, [string, string][]][] = [
    ['went', [['go', 'go']]],
    ['closer', [['close [s]', 'close']]],
    ['honours', [['honor / honour', 'honour']]],
    ['honored', [['honor / honour', 'honor']]],
  ];
  for (const [query, expected] of rows) {
    const found = formHints(query, index, table).map((h) => [h.key, h.base]);
    assert.deepEqual(found, expected, query);
  }
});

test('the table looked up in its text, as the window holds it, answers as the parsed table', () => {
  const file = wordFormsFile(Buffer.from(JSON.stringify(shared.english)), sources).toString();
  assert.deepEqual(JSON.parse(file), table);
  const lookup = formTextLookup(file);
  const forms = [...Object.keys(table), ...shared.cases.map((c) => c.query), 'wen', 'ent', 'go'];
  for (const form of forms) {
    assert.deepEqual(formHints(form, index, lookup), formHints(form, index, table), form);
  }
  // Names that begin or end others, the first and the last line, escapes in
  // a value; forms between and beyond the names.
  const small: FormTable = {
    "a'b": '0\ta',
    unwent: '1*\tgo',
    went: '3\tgo "x"\t\\',
    wentx: '1\tgo',
    zz: '0\tz',
  };
  const text = formTableText(small);
  assert.deepEqual(JSON.parse(text), small);
  const look = formTextLookup(text);
  for (const form of [...Object.keys(small), 'a', 'nt', 'wen', 'wenu', 'zzz', '']) {
    assert.deepEqual(look(form), small[form], form);
  }
});

test('bad input gives nothing and throws nothing', () => {
  const queries = [
    'went'.repeat(2500),
    'x'.repeat(10_000) + 'ed',
    '\ud800ed',
    'went\udfff',
    'walked\u0000',
    'သွားwent',
    'The children went to see the biggest stopped leaves.\nThey studied.',
    ' '.repeat(10_000),
    '__proto__',
    'constructor',
    'hasownpropertys',
  ];
  const lookup = formTextLookup(formTableText(table));
  for (const query of queries) {
    assert.deepEqual(formHints(query, index, table), [], query.slice(0, 40));
    assert.deepEqual(formHints(query, index, lookup), [], query.slice(0, 40));
  }
  // A table that is not the build's shape is read as far as it is sound, and
  // a key the loaded data lacks is never offered.
  const odd = { went: '1*\tgo\nnonsense\n9\tgo\n1\t\n3\tgone away\n5\tgo\tgo\textra' };
  assert.deepEqual(
    formHints('went', index, odd).map((h) => h.kind),
    ['past tense'],
  );
  assert.deepEqual(formHints('went', index, { went: ['go'] } as unknown as FormTable), []);
});

test('labels: the parts of speech they name', () => {
  const rows: [string, string[]][] = [
    ['n. ', ['noun']],
    ['v .t. ', ['verb']],
    ['v .i. ', ['verb']],
    ['adv . ', ['adverb']],
    ['a. ', ['adjective']],
    ['(adj/n)', ['noun', 'adjective']],
    ['(a)', ['adjective']],
    ['Noun', ['noun']],
    ['verb', ['verb']],
    ['prep. ', ['other']],
    ['(det)', ['other']],
    ['', []],
    ['xyz', []],
  ];
  const names = ['noun', 'verb', 'adjective', 'adverb', 'other'];
  for (const [label, parts] of rows) {
    const bits = labelParts(label);
    assert.deepEqual(
      names.filter((_, i) => bits & (1 << i)),
      parts,
      JSON.stringify(label),
    );
  }
});

test('headwords of keys: notes dropped, alternatives apart, phrases none', () => {
  const rows: [string, (string | null)[]][] = [
    ['go', ['go']],
    ['close [s]', ['close']],
    ["lead[say '-ed']", ['lead']],
    ['honor / honour', ['honor', 'honour']],
    ['x-ray', ['x-ray']],
    ['a bone to pick', [null]],
    ['\u1037honour', [null]],
    ['non --', [null]],
  ];
  for (const [key, expected] of rows) assert.deepEqual(keyHeadwords(key), expected, key);
});

test('the build names each irregular form by its kind, for headwords only', () => {
  const headwords = ['go', 'child', 'good', 'see', 'have', 'sing', 'begin', 'take', 'write'];
  const records = [...headwords, 'be', 'do', 'dream', 'lie', 'mow', 'hide', 'wake'].map((word) => ({
    word,
    verb: '',
    meaning: '',
    const: ' ',
    source: '',
  }));
  const built = formTable(records, sources);
  const rows: [string, string | undefined][] = [
    ['went', '1*\tgo'],
    ['gone', '2*\tgo'],
    ['children', '0*\tchild'],
    ['better', '6*\tgood'],
    ['best', '7*\tgood'],
    ['saw', '1*\tsee'],
    ['seen', '2*\tsee'],
    ['had', '3*\thave'],
    ['has', '5*\thave'],
    ['sang', '1*\tsing'],
    ['sung', '2*\tsing'],
    ['began', '1*\tbegin'],
    ['begun', '2*\tbegin'],
    ['took', '1*\ttake'],
    ['taken', '2*\ttake'],
    ['wrote', '1*\twrite'],
    ['written', '2*\twrite'],
    ['was', '1*\tbe'],
    ['were', '1*\tbe'],
    ['been', '2*\tbe'],
    ['is', '5*\tbe'],
    ['am', undefined],
    ['did', '1*\tdo'],
    ['done', '2*\tdo'],
    // WordNet names no kind: the forms beside and the endings do.
    ['lay', '1*\tlie'],
    ['lain', '2*\tlie'],
    ['mown', '2*\tmow'],
    ['hid', '3*\thide'],
    ['hidden', '2*\thide'],
    ['woke', '1*\twake'],
    ['woken', '2*\twake'],
    // Regular forms beside irregular ones, from the word list.
    ['dreamt', '3*\tdream'],
    ['dreamed', '3\tdream'],
    ['mowed', '3\tmow'],
    ['lied', '3\tlie'],
    // "bad" is no headword here.
    ['worse', undefined],
  ];
  for (const [form, expected] of rows) assert.equal(built[form], expected, form);
  assert.deepEqual(Object.keys(built), Object.keys(built).sort());
});

test('a missing WordNet file or word list stops the build with its path', () => {
  const files = ['noun', 'verb', 'adj', 'adv'].flatMap((part) => [`${part}.exc`, `index.${part}`]);
  for (const missing of ['adj.exc', 'index.verb']) {
    const dir = mkdtempSync(join(tmpdir(), 'lexivane-wordnet-'));
    for (const name of files.filter((name) => name !== missing)) {
      writeFileSync(join(dir, name), readFileSync(join(WORDNET_DIR, name)));
    }
    assert.throws(
      () => readWordNet(dir),
      (error: unknown) =>
        error instanceof WordFormsError &&
        error.message ===
          `${join(dir, missing)}: missing (WordNet's ${missing.endsWith('.exc') ? 'word forms' : 'lemmas'}: install wordnet-base)`,
    );
  }
  assert.throws(
    () => readWordList('/nonexistent/words'),
    (error: unknown) =>
      error instanceof WordFormsError &&
      error.message === '/nonexistent/words: missing (the English word list: install wamerican)',
  );
});
