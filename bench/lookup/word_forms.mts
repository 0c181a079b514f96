// What the English word-form hints cost over a data directory (as a rule the
// 10x synthetic data of web/tools/synth.ts): the build's table, the page's
// work at the first query and at each keystroke, and the memory it keeps.
//   cd web && npm run synth -- --out DIR --scale 10
//   cd web && node --expose-gc --import tsx ../bench/lookup/word_forms.mts DIR
// Prints one figure a line; fails only when the data cannot be read.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { wordFormsFile } from '../../web/build/word_forms';
import type { EnglishEntry } from '../../web/src/lookup/records';
import { buildWordIndex } from '../../web/src/lookup/word_index';
import {
  formHints,
  type FormTable,
  prepareFormHeadwords,
  prepareFormWords,
} from '../../web/src/lookup/word_forms';
import { englishCollator } from '../../web/src/lookup/english_order';

const dir = process.argv[2];
if (!dir) {
  console.error('usage: word_forms.mts <data dir>');
  process.exit(2);
}
const gc = (globalThis as { gc?: () => void }).gc ?? (() => {});
const heap = () => {
  gc();
  gc();
  return process.memoryUsage().heapUsed;
};
const ms = (start: number) => (performance.now() - start).toFixed(1);

const englishBytes = readFileSync(join(dir, 'cenglishtokaren.json'));
const index = buildWordIndex(JSON.parse(englishBytes.toString('utf8')) as EnglishEntry[]);
console.log(`keys: ${index.size}`);

let start = performance.now();
const file = wordFormsFile(englishBytes);
console.log(`build: word_forms.json in ${ms(start)} ms, ${file.length} bytes`);

// The view has made its collator for the list already.
englishCollator();
start = performance.now();
const table = JSON.parse(file.toString('utf8')) as FormTable;
console.log(`page: table parsed in ${ms(start)} ms, ${Object.keys(table).length} forms`);
const before = heap();
start = performance.now();
const words = prepareFormWords(index);
prepareFormHeadwords(words);
console.log(`page: keys with notes or alternatives mapped in ${ms(start)} ms (once per load)`);
console.log(`page: ${words.others.first.size} headwords of ${words.others.keys.length} such keys`);
console.log(`page: heap kept by the map: ${((heap() - before) / 1024).toFixed(0)} KiB`);
start = performance.now();
formHints('went', words, table);
console.log(`page: first query in ${ms(start)} ms`);

const paragraph = 'The children went to see the biggest stopped leaves. They studied. '.repeat(40);
const queries = [
  'went',
  'children',
  'studied',
  'biggest',
  'making',
  'leaves',
  'walked',
  'grinds',
  'xyzzy',
  'x'.repeat(10_000),
  paragraph,
  '\ud800'.repeat(5_000),
];
// Mean over many calls; the slowest single call is a garbage collection's pause, not ours.
const rounds = 2_000;
for (const query of queries) {
  start = performance.now();
  for (let i = 0; i < rounds; i++) formHints(query, words, table);
  const mean = ((performance.now() - start) / rounds) * 1000;
  const name = query.length > 20 ? `${JSON.stringify(query.slice(0, 12))}… (${query.length})` : query;
  const count = formHints(query, words, table).length;
  console.log(`page: formHints ${name}: mean ${mean.toFixed(1)} µs, ${count} hints`);
}
