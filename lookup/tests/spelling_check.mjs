// Holds lexivane_lookup's "Did you mean" against the page's module (run under
// tsx from web/) over the data directory given (full-scale synthetic data in
// the test run): the offers for keys misspelt by a swap, a dropped, a doubled
// and a replaced letter, short and long, in the same order.
// Usage (from web/): node --import tsx spelling_check.mjs DUMP_TOOL DATA_DIR
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { prepareEnglishOrder } from '../../web/src/lookup/english_order.ts';
import { buildSpellingIndex, didYouMean } from '../../web/src/lookup/spelling.ts';
import { buildWordIndex } from '../../web/src/lookup/word_index.ts';

const [dumpTool, dataDir] = process.argv.slice(2);
const order = prepareEnglishOrder(
  buildWordIndex(JSON.parse(readFileSync(join(dataDir, 'cenglishtokaren.json'), 'utf8'))),
);
const index = buildSpellingIndex(order);
const edits = [
  (w) => w.slice(0, 1) + w[2] + w[1] + w.slice(3),
  (w) => w.slice(0, 2) + w.slice(3),
  (w) => w.slice(0, 3) + w[2] + w.slice(3),
  (w) => w.slice(0, 1) + (w[1] === 'e' ? 'a' : 'e') + w.slice(2),
  (w) => w.slice(0, 3),
  (w) => w.toUpperCase() + ' ',
];
const queries = ['recieve', 'definately', 'ကစၢ်', '', 'a'.repeat(10_000)];
for (let i = 0; queries.length < 2000; i += 7919) {
  const key = order[i % order.length];
  if (key.length >= 3) queries.push(edits[queries.length % edits.length](key));
}
const lines = queries.map((q) => q.replace(/[\r\n]/g, ' '));
const ours = execFileSync(dumpTool, [dataDir], {
  input: lines.join('\n') + '\n',
  maxBuffer: 1 << 28,
  encoding: 'utf8',
}).split('\n');
let failures = 0;
let offers = 0;
lines.forEach((query, i) => {
  const page = didYouMean(index, query).join(' ');
  offers += page === '' ? 0 : page.split(' ').length;
  if (ours[i] !== page && failures++ < 20) {
    console.error(`FAIL ${JSON.stringify(query.slice(0, 40))}: page ${page}, ours ${ours[i]}`);
  }
});
console.log(
  `${order.length} keys, ${lines.length} queries, ${offers} offers:` +
    ` ${failures === 0 ? 'the same as the page' : failures + ' differ'}`,
);
process.exit(failures === 0 ? 0 : 1);
