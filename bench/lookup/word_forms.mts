// What the English word-form hints cost over a data directory (the 10x
// synthetic data of web/tools/synth.ts, or real English headwords written by
// word_forms_accuracy.mts --out): the build's table, and the page's work to
// read it, at the first query and at each keystroke, and the memory it keeps.
//   cd web && npm run synth -- --out DIR --scale 10
//   cd web && node --expose-gc --import tsx ../bench/lookup/word_forms.mts DIR
// Prints one figure a line; fails only when the data cannot be read.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { readWordSources, wordFormsFile } from '../../web/build/word_forms';
import type { EnglishEntry } from '../../web/src/lookup/records';
import { buildWordIndex } from '../../web/src/lookup/word_index';
import { formHints, type FormTable } from '../../web/src/lookup/word_forms';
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
const sources = readWordSources();
console.log(`build: WordNet, the word list and the pronouncing dictionary read in ${ms(start)} ms`);
start = performance.now();
const file = wordFormsFile(englishBytes, sources);
const brotli = brotliCompressSync(file, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } });
console.log(
  `build: word_forms.json in ${ms(start)} ms, ${file.length} bytes (Brotli ${brotli.length})`,
);

// The view has made its collator for the list already.
englishCollator();
const text = file.toString('utf8');
const before = heap();
start = performance.now();
let table = JSON.parse(text) as FormTable;
console.log(`page: table parsed in ${ms(start)} ms, ${Object.keys(table).length} forms`);
console.log(`page: heap kept by the table: ${((heap() - before) / 1024).toFixed(0)} KiB`);
// The parse again, for a steadier figure: the median of ten.
const parses = Array.from({ length: 10 }, () => {
  const at = performance.now();
  table = JSON.parse(text) as FormTable;
  return performance.now() - at;
}).sort((a, b) => a - b);
console.log(`page: table parsed again: median ${parses[5].toFixed(1)} ms of ten`);
start = performance.now();
formHints('went', index, table);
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
  for (let i = 0; i < rounds; i++) formHints(query, index, table);
  const mean = ((performance.now() - start) / rounds) * 1000;
  const name =
    query.length > 20 ? `${JSON.stringify(query.slice(0, 12))}… (${query.length})` : query;
  const count = formHints(query, index, table).length;
  console.log(`page: formHints ${name}: mean ${mean.toFixed(1)} µs, ${count} hints`);
}
