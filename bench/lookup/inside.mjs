// What the words-inside-meanings hints cost on the page's side, in node (V8):
// the time to build each index from the parsed file, the heap it keeps, and
// the time of one query of each kind (the median and the slowest of many),
// asking for the few the views show and for every match.
//
//   cd web && npm run synth -- --out DIR [--scale 10]
//   node --expose-gc --import tsx ../bench/lookup/inside.mjs DIR
//
// Runs from web/ (for tsx). Synthetic meanings are runs of about a hundred
// real Sgaw Karen syllables, so every one of them is common; the rare query is
// a real syllable they never hold, which makes the search pass over all text.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { buildWordIndex } from '../../web/src/lookup/word_index.ts';
import { prepareEnglishOrder } from '../../web/src/lookup/english_order.ts';
import {
  buildEnglishGlossIndex,
  buildKarenMeaningIndex,
  karenMeaningIndexSteps,
  keysWithKarenMeaning,
  recordsWithEnglishWord,
} from '../../web/src/lookup/inside_meanings.ts';

const dir = process.argv[2];
if (!dir || typeof globalThis.gc !== 'function') {
  console.error('usage: node --expose-gc --import tsx ../bench/lookup/inside.mjs <synth dir>');
  process.exit(2);
}
const SHOWN = 5;
const RUNS = 200;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => x.toFixed(3).padStart(8);
function heap() {
  for (let i = 0; i < 4; i++) globalThis.gc();
  return process.memoryUsage().heapUsed;
}
// Bytes of a packed string: one per character when every one is below U+0100.
const stringBytes = (text) => (/[^\0-\xff]/.test(text) ? 2 : 1) * text.length;
const mib = (bytes) => `${(bytes / 1048576).toFixed(2)} MiB`;
function timed(run, times) {
  const all = [];
  let result;
  for (let i = 0; i < times; i++) {
    const t = performance.now();
    result = run();
    all.push(performance.now() - t);
  }
  return { median: median(all), max: Math.max(...all), result };
}

const english = JSON.parse(readFileSync(join(dir, 'cenglishtokaren.json'), 'utf8'));
const karen = JSON.parse(readFileSync(join(dir, 'karentoenglish.json'), 'utf8'));
const words = buildWordIndex(english);
const order = prepareEnglishOrder(words);
console.log(
  `${dir}: ${english.length} English records under ${order.length} keys, ${karen.length} Karen records`,
);

function build(name, make, size) {
  const before = heap();
  const first = timed(make, 1);
  const kept = heap() - before;
  const again = timed(make, 3);
  console.log(
    `build ${name}: first ${ms(first.median)} ms, then median ${ms(again.median)} ms; ` +
      `holds ${mib(size(first.result))} (heap grew ${mib(kept)})`,
  );
  return first.result;
}

const meaningIndex = build(
  'Karen meanings index',
  () => buildKarenMeaningIndex(order, words),
  (index) =>
    index.parts.reduce((sum, part) => sum + stringBytes(part), 0) + index.keyStarts.byteLength,
);
// The same build a step at a time, as a view would run it in idle callbacks.
{
  const steps = karenMeaningIndexSteps(order, words);
  const times = [];
  for (let done = false; !done;) {
    const t = performance.now();
    done = steps.next().done;
    times.push(performance.now() - t);
  }
  console.log(
    `  in ${times.length} steps of 1,000 keys: median ${ms(median(times))} ms, ` +
      `slowest ${ms(Math.max(...times))} ms, last ${ms(times.at(-1))} ms`,
  );
}
const glossIndex = build(
  'English glosses index',
  () => buildEnglishGlossIndex(karen),
  (index) =>
    stringBytes(index.text) +
    index.starts.byteLength +
    stringBytes(index.heads) +
    index.headStarts.byteLength,
);

const paragraph = (unit) => unit.repeat(Math.ceil(10_000 / unit.length)).slice(0, 10_000);
const karenQueries = [
  ['common syllable', 'ကညီ'],
  ['one-letter syllable', 'တ'],
  ['rare syllable (absent)', 'ဗီၤ'],
  ['half syllable, many partial hits', 'ကၠ'],
  ['long phrase', 'တၢ်ဘျုးဒိၣ်မး'],
  ['character the packing does not keep', 'ကညီ\u2019'],
  ['10,000-character paste', paragraph('ကညီ တၢ်ကပီၤ ')],
];
const englishQueries = [
  ['3-letter word', 'bai'],
  ['3 letters inside every gloss word', 'syn'],
  ['common long word', 'synthetic'],
  ['rare long word (absent)', 'tooblastingly'],
  ['10,000-character paste', paragraph('synthetic gloss ')],
];

function report(title, queries, run, count) {
  console.log(`\n${title}: median / slowest of ${RUNS} runs, ms`);
  console.log(`  ${'query'.padEnd(40)} ${'first 5'.padStart(17)} ${'all'.padStart(17)}  matches`);
  for (const [name, query] of queries) {
    const few = timed(() => run(query, SHOWN), RUNS);
    const all = timed(() => run(query, Number.MAX_SAFE_INTEGER), RUNS);
    console.log(
      `  ${name.padEnd(40)} ${ms(few.median)} /${ms(few.max)} ${ms(all.median)} /${ms(all.max)}  ${count(all.result)}`,
    );
  }
}

report(
  'Karen query, keys whose meanings hold it',
  karenQueries,
  (q, limit) => keysWithKarenMeaning(meaningIndex, q, limit),
  (r) => r.keys.length,
);
report(
  'English query, Karen records whose gloss holds it',
  englishQueries,
  (q, limit) => recordsWithEnglishWord(glossIndex, q, limit),
  (r) => r.records.length,
);
