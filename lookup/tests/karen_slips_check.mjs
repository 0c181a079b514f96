// Holds lexivane_lookup's Karen slips against the page's own module (run under
// tsx from web/) over the data directory given (full-scale synthetic data in
// the test run): queries made from the records with a slip (a mark left out,
// added or changed, a letter changed, the first word only), and bad input.
// Usage (from web/): node --import tsx karen_slips_check.mjs DUMP_TOOL DATA_DIR
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { karenForms } from '../../web/src/lookup/karen_form.ts';
import { buildKarenSlipIndex, karenSlips } from '../../web/src/lookup/karen_slips.ts';

const [dumpTool, dataDir] = process.argv.slice(2);
const karen = JSON.parse(readFileSync(join(dataDir, 'karentoenglish.json'), 'utf8'));
const index = buildKarenSlipIndex(karenForms(karen.map((entry) => entry.karen)));

// Deterministic picks (mulberry32).
let seed = 11;
const random = () => {
  seed = (seed + 0x6d2b79f5) >>> 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
};
const pick = (items) => items[Math.floor(random() * items.length)];
const isMark = (c) => /[\u102b-\u103e\u1062-\u1064]/.test(c);
const MARKS = [...'ျြွှ\u1031ိီဲံုူ့ါၢၣၤး်'];
const LETTERS = [...'ကခဂငစဆညတထဒနပဖဘမယရလဝသဟအ'];

const queries = [];
for (let n = 0; n < 300; n++) {
  const chars = [...pick(karen).karen];
  const marks = chars.flatMap((c, i) => (isMark(c) ? [i] : []));
  const at = Math.floor(random() * chars.length);
  const kind = n % 5;
  if (kind === 0 && marks.length > 0) chars.splice(pick(marks), 1);
  else if (kind === 1) chars.splice(at + 1, 0, pick(MARKS));
  else if (kind === 2 && marks.length > 0) chars[pick(marks)] = pick(MARKS);
  else if (kind === 3) chars[at] = pick(LETTERS);
  else chars.splice(Math.min(chars.length, 3 + Math.floor(random() * 6)));
  queries.push(chars.join(''));
}
queries.push(
  '',
  ' ',
  'ကပၤ😀',
  'ကစၢ်ယ😀ၤ',
  '\u0000\u0001ကပၤ',
  'ကပ\u200bၤ',
  'Sugar',
  'က'.repeat(64),
  'က'.repeat(65),
  'ကပၤ '.repeat(2500),
);

const dump = JSON.parse(
  execFileSync(dumpTool, [dataDir], {
    input: JSON.stringify(queries),
    maxBuffer: 1 << 28,
    encoding: 'utf8',
  }),
);
let failures = 0;
let offered = 0;
queries.forEach((query, i) => {
  const page = karenSlips(index, query);
  if (page.length > 0) offered++;
  if (JSON.stringify(page) === JSON.stringify(dump[i])) return;
  failures++;
  console.error(
    `FAIL slips of ${JSON.stringify(query.slice(0, 80))}: page ${JSON.stringify(page)}, ours ${JSON.stringify(dump[i])}`,
  );
});
console.log(
  `${karen.length} Karen records, ${queries.length} queries (${offered} with offers):` +
    ` ${failures === 0 ? 'the same as the page' : failures + ' differences'}`,
);
process.exit(failures === 0 ? 0 : 1);
