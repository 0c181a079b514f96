// English word forms: the cases of tests/lookup_hints.json ("forms") over its small dictionary and table, bad input,
// and the build's table from the real WordNet lists.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  formTable,
  readExceptionLists,
  WORDNET_DIR,
  wordFormsFile,
  WordFormsError,
} from '../build/word_forms';
import type { EnglishEntry } from '../src/lookup/records';
import { buildWordIndex } from '../src/lookup/word_index';
import {
  formHints,
  type FormTable,
  keyHeadwords,
  labelParts,
  prepareFormWords,
} from '../src/lookup/word_forms';

interface Case {
  query: string;
  hints: [key: string, kind: string][];
  why: string;
}
const shared = JSON.parse(
  readFileSync(new URL('../../tests/lookup_hints.json', import.meta.url), 'utf8'),
).forms as { english: EnglishEntry[]; table: FormTable; cases: Case[] };

const words = prepareFormWords(buildWordIndex(shared.english));

test('the shared cases: forms, their kinds and order, refusals by part of speech', () => {
  assert.ok(shared.cases.length > 0);
  for (const { query, hints, why } of shared.cases) {
    const found = formHints(query, words, shared.table);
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
    const found = formHints(query, words, shared.table).map((h) => [h.key, h.base]);
    assert.deepEqual(found, expected, query);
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
  for (const query of queries) {
    assert.deepEqual(formHints(query, words, shared.table), [], query.slice(0, 40));
  }
  // A table that is not the build's shape is read as far as it is sound.
  const odd = { went: [['go', 'past tense'], ['go', 'nonsense'], 'go', [1, 'plural']] };
  assert.deepEqual(
    formHints('went', words, odd as unknown as FormTable).map((h) => h.kind),
    ['past tense'],
  );
  assert.deepEqual(formHints('went', words, { went: 'go' } as unknown as FormTable), []);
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

test('the build names WordNet forms by their kind, for headwords only', () => {
  const headwords = ['go', 'child', 'good', 'see', 'have', 'sing', 'begin', 'take', 'write'];
  const table = formTable(
    readExceptionLists(),
    new Set([...headwords, 'be', 'do', 'dream', 'lie']),
  );
  const rows: [string, [string, string][] | undefined][] = [
    ['went', [['go', 'past tense']]],
    ['gone', [['go', 'past participle']]],
    ['children', [['child', 'plural']]],
    ['better', [['good', 'comparative']]],
    ['best', [['good', 'superlative']]],
    ['saw', [['see', 'past tense']]],
    ['seen', [['see', 'past participle']]],
    ['had', [['have', 'past tense and past participle']]],
    ['has', [['have', 'third person singular']]],
    ['sang', [['sing', 'past tense']]],
    ['sung', [['sing', 'past participle']]],
    ['began', [['begin', 'past tense']]],
    ['begun', [['begin', 'past participle']]],
    ['took', [['take', 'past tense']]],
    ['taken', [['take', 'past participle']]],
    ['wrote', [['write', 'past tense']]],
    ['written', [['write', 'past participle']]],
    ['was', [['be', 'past tense']]],
    ['were', [['be', 'past tense']]],
    ['been', [['be', 'past participle']]],
    ['is', [['be', 'third person singular']]],
    ['am', undefined],
    ['did', [['do', 'past tense']]],
    ['done', [['do', 'past participle']]],
    // WordNet names no kind: the ending does.
    ['lay', [['lie', 'past tense']]],
    ['lain', [['lie', 'past participle']]],
    // A regular form beside an irregular one, from compromise.
    ['dreamt', [['dream', 'past tense and past participle']]],
    ['dreamed', [['dream', 'past tense and past participle']]],
    // "bad" is no headword here.
    ['worse', undefined],
  ];
  for (const [form, expected] of rows) assert.deepEqual(table[form], expected, form);
  assert.deepEqual(Object.keys(table), Object.keys(table).sort());
});

test('a missing WordNet list stops the build with its path', () => {
  const dir = mkdtempSync(join(tmpdir(), 'lexivane-wordnet-'));
  for (const name of ['noun.exc', 'verb.exc', 'adv.exc']) {
    writeFileSync(join(dir, name), readFileSync(join(WORDNET_DIR, name)));
  }
  const english = Buffer.from(JSON.stringify([{ word: 'go ', verb: '(v)' }]));
  assert.throws(
    () => wordFormsFile(english, dir),
    (error: unknown) =>
      error instanceof WordFormsError &&
      error.message.startsWith(`${join(dir, 'adj.exc')}: missing`),
  );
});
