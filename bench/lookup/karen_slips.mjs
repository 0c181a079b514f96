// Benchmark of the Karen slips (web/src/lookup/karen_slips.ts) over a data
// directory: the time to build the index once per load, its size, and the
// time of one query for queries made from the records with a slip (a mark
// left out, added or changed, a letter changed), queries that match nothing
// near, and bad input (a pasted paragraph, a 10,000-character query, control
// characters, lone surrogates). Prints the figures; checks nothing.
//
//   cd web && node --import tsx ../bench/lookup/karen_slips.mjs <data dir> [rounds]
//
// The data directory holds karentoenglish.json (npm run synth -- --out DIR
// [--scale 10] writes one).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { karenForms } from '../../web/src/lookup/karen_form.ts';
import { buildKarenSlipIndex, karenSlips } from '../../web/src/lookup/karen_slips.ts';

const [dataDir, roundsArg] = process.argv.slice(2);
if (!dataDir) {
  console.error('usage: node --import tsx bench/lookup/karen_slips.mjs <data dir> [rounds]');
  process.exit(2);
}
const rounds = Number(roundsArg ?? 5);
const records = JSON.parse(readFileSync(join(dataDir, 'karentoenglish.json'), 'utf8'));

// Deterministic picks (mulberry32).
let seed = 7;
const random = () => {
  seed = (seed + 0x6d2b79f5) >>> 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
};
const pick = (items) => items[Math.floor(random() * items.length)];
const isMark = (c) => /[\u102b-\u103e\u1056-\u1059\u105e-\u1060\u1062-\u1064]/.test(c);
const LETTERS = [...'ကခဂငစဆညတထဒနပဖဘမယရလဝသဟအ'];
const MARKS = [...'ျြွှ\u1031ိီဲံုူ့ါၢၣၤး်'];

// A slip in the first word or so of a record: what a user types for it.
function slip(text, kind) {
  const chars = [...text.trim()].slice(0, 12);
  const marks = chars.flatMap((c, i) => (isMark(c) ? [i] : []));
  const letters = chars.flatMap((c, i) => (isMark(c) ? [] : [i]));
  if (kind === 'mark left out' && marks.length > 0) chars.splice(pick(marks), 1);
  else if (kind === 'mark added') chars.splice(1 + pick(letters), 0, pick(MARKS));
  else if (kind === 'mark changed' && marks.length > 0) chars[pick(marks)] = pick(MARKS);
  else if (kind === 'letter changed') chars[pick(letters)] = pick(LETTERS);
  return chars.join('');
}

const karen = records.filter((r) => /[\u1000-\u109f]/.test(r.karen));
const queries = [];
for (const kind of ['mark left out', 'mark added', 'mark changed', 'letter changed'])
  for (let i = 0; i < 200; i++) queries.push([kind, slip(pick(karen).karen, kind)]);
for (const q of ['ဇၢ', 'ဃူ', 'နံၤ', 'ဍ', 'xyzzy', 'ကၤ', 'ခ'])
  queries.push(['short, nothing near', q]);
const paragraph = records
  .slice(0, 40)
  .map((r) => r.karen + ' ' + r.english)
  .join(' ');
queries.push(['pasted paragraph', paragraph]);
queries.push(['10,000 characters', 'ကပၤ\u0000\ud800😀 x'.repeat(1250)]);
queries.push(['10,000 characters, one word', 'ကၤ'.repeat(5000)]);
queries.push(['control characters', '\u0001\u0002ကပၤ\u0007\u001b']);
queries.push(['lone surrogates', 'ကပ\ud800ၤ\udc00']);
queries.push([
  '64 code points',
  [...paragraph.replace(/[^\u1000-\u109f]/g, '')].slice(0, 64).join(''),
]);

const ms = (t) => t.toFixed(2);
const quantile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p * s.length))];
};

// Build: forms once (the Karen view has them already), then the index.
const t0 = performance.now();
const forms = karenForms(records.map((r) => r.karen));
const t1 = performance.now();
const builds = [];
let index;
for (let r = 0; r < rounds; r++) {
  const start = performance.now();
  index = buildKarenSlipIndex(forms);
  builds.push(performance.now() - start);
}
const indexBytes =
  index.order.byteLength +
  index.shared.byteLength +
  index.next.byteLength +
  index.lengths.byteLength;
console.log(`${records.length} Karen records (${dataDir})`);
console.log(`matching forms (already made for the Karen list): ${ms(t1 - t0)} ms`);
console.log(
  `index build: median ${ms(quantile(builds, 0.5))} ms, first ${ms(builds[0])} ms;` +
    ` index ${(indexBytes / 1024).toFixed(0)} KiB (typed arrays; the forms are shared)`,
);

// Queries: every query `rounds` times after one warm-up pass.
for (const [, q] of queries) karenSlips(index, q);
const byKind = new Map();
let offered = 0;
for (const [kind, q] of queries) {
  const times = [];
  let found;
  for (let r = 0; r < rounds; r++) {
    const start = performance.now();
    found = karenSlips(index, q);
    times.push(performance.now() - start);
  }
  if (found.length > 0) offered++;
  const list = byKind.get(kind) ?? [];
  list.push(quantile(times, 0.5));
  byKind.set(kind, list);
}
console.log(
  `${queries.length} queries, ${offered} with offers; per query (median of ${rounds} runs):`,
);
console.log('kind                            queries   median      p95      max');
for (const [kind, times] of byKind) {
  console.log(
    `${kind.padEnd(30)} ${String(times.length).padStart(7)} ${ms(quantile(times, 0.5)).padStart(8)}` +
      ` ${ms(quantile(times, 0.95)).padStart(8)} ${ms(Math.max(...times)).padStart(8)}  ms`,
  );
}
