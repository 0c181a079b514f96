// Benchmark of "Did you mean" in the page's module: how long the index takes
// to make (at the first query), the size of its tables, and the time of a
// query (its best of three runs): typical misspellings (a key with two letters swapped, one dropped or
// one replaced), short queries (one edit), a 10,000-character query and a
// pasted paragraph. Prints medians and the slowest of each kind.
//
//   cd web && node --import tsx ../bench/lookup/spelling.mjs DATA_DIR [DATA_DIR...]
//
// DATA_DIR holds cenglishtokaren.json (npm run synth -- --out DIR [--scale 10]).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { prepareEnglishOrder } from '../../web/src/lookup/english_order.ts';
import { buildSpellingIndex, didYouMean } from '../../web/src/lookup/spelling.ts';
import { buildWordIndex } from '../../web/src/lookup/word_index.ts';

const dirs = process.argv.slice(2);
if (dirs.length === 0) {
  console.error('usage: cd web && node --import tsx ../bench/lookup/spelling.mjs DATA_DIR...');
  process.exit(2);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// A deterministic pick of keys of plain letters, each misspelt one way.
function misspellings(keys, count, edit) {
  const plain = keys.filter((key) => /^[a-z]{5,12}$/.test(key));
  const out = [];
  for (let i = 0; out.length < count && i < plain.length; i++) {
    out.push(edit(plain[(i * 7919) % plain.length]));
  }
  return out;
}

const swap = (w) => w.slice(0, 2) + w[3] + w[2] + w.slice(4);
const drop = (w) => w.slice(0, 3) + w.slice(4);
const replace = (w) => w.slice(0, 2) + (w[2] === 'e' ? 'a' : 'e') + w.slice(3);
const short = (w) => w[1] + w[0] + w.slice(2, 4);

// Each query's best of three runs, so that a collection or another process's
// burst on the machine does not count as the query's own time.
function time(index, queries) {
  const times = [];
  let offers = 0;
  for (const query of queries) {
    let best = Infinity;
    for (let run = 0; run < 3; run++) {
      const start = performance.now();
      const found = didYouMean(index, query);
      best = Math.min(best, performance.now() - start);
      if (run === 0) offers += found.length;
    }
    times.push(best);
  }
  return { median: median(times), max: Math.max(...times), offers: offers / queries.length };
}

const ms = (value) => value.toFixed(3).padStart(8);
for (const dir of dirs) {
  const records = JSON.parse(readFileSync(join(dir, 'cenglishtokaren.json'), 'utf8'));
  const keys = prepareEnglishOrder(buildWordIndex(records));
  const index = buildSpellingIndex(keys);
  let start = performance.now();
  didYouMean(index, 'zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz');
  const build = performance.now() - start;
  // The index is its typed arrays; the keys are the view's own.
  const { positions, letters, lengthStart } = index.tables;
  const heap = positions.byteLength + letters.byteLength + lengthStart.byteLength;
  // Warm the code paths before timing them.
  for (const query of misspellings(keys, 200, swap)) didYouMean(index, query);
  const paragraph =
    'I will recieve the letter tommorow.\n\tIt was seperate from the goverment, definately. ';
  const kinds = [
    ['swapped letters', misspellings(keys, 300, swap)],
    ['a letter dropped', misspellings(keys, 300, drop)],
    ['a letter replaced', misspellings(keys, 300, replace)],
    ['short (4 letters)', misspellings(keys, 300, short)],
    ['10,000 characters', ['a'.repeat(10_000), 'recieve '.repeat(1_250), 'ကစၢ်'.repeat(2_500)]],
    ['pasted paragraph', [paragraph, paragraph.repeat(20)]],
  ];
  console.log(`${dir}: ${keys.length} keys`);
  console.log(
    `  index made at the first query: ${ms(build)} ms; its tables ${(heap / 1024).toFixed(0)} KiB`,
  );
  console.log('  query                  median ms   slowest ms   offers');
  for (const [name, queries] of kinds) {
    const { median: m, max, offers } = time(index, queries);
    console.log(`  ${name.padEnd(20)} ${ms(m)}     ${ms(max)}   ${offers.toFixed(1).padStart(6)}`);
  }
}
