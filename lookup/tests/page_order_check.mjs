// Holds lexivane_lookup against the page's own lookup modules (run under tsx
// from web/): the English order and the English and Karen match lists of the
// benchmark's queries (whole and the first 10), over the data directory given (full-scale synthetic
// data in the test run). The page sorts with Intl.Collator("en"), ICU's root
// order, as the C++ does with Debian's libicu.
// Usage (from web/): node --import tsx page_order_check.mjs DUMP_TOOL DATA_DIR
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { buildWordIndex } from '../../web/src/lookup/word_index.ts';
import { matchEnglish, prepareEnglishOrder } from '../../web/src/lookup/english_order.ts';
import { matchKaren, prepareKarenSearch } from '../../web/src/lookup/karen_match.ts';

const [dumpTool, dataDir] = process.argv.slice(2);
const queries = [
  'a',
  'ab',
  'abc',
  'train',
  's',
  'st',
  'e',
  'x',
  "'",
  '-',
  ' ',
  'က',
  'ကာ',
  'ကစ',
  'ၢ',
  // Spellings that match as one: ၦ and ပှ, ၢ stored twice, signs out of order.
  'ပှ',
  'ၦ',
  'ကစၢ်',
  'ကိၤွ',
];

const english = JSON.parse(readFileSync(join(dataDir, 'cenglishtokaren.json'), 'utf8'));
const karen = JSON.parse(readFileSync(join(dataDir, 'karentoenglish.json'), 'utf8'));
const order = prepareEnglishOrder(buildWordIndex(english));
const search = prepareKarenSearch(karen);
const dump = JSON.parse(
  execFileSync(dumpTool, [dataDir, ...queries], { maxBuffer: 1 << 30, encoding: 'utf8' }),
);

let failures = 0;
function compare(what, page, ours) {
  const at = page.findIndex((item, i) => item !== ours[i]);
  if (at === -1 && page.length === ours.length) return;
  failures++;
  console.error(
    `FAIL ${what}: first difference at ${at === -1 ? Math.min(page.length, ours.length) : at}` +
      ` (page ${JSON.stringify(page[at])}, ours ${JSON.stringify(ours[at])}),` +
      ` lengths ${page.length} and ${ours.length}`,
  );
}
compare('English order', order, dump.order);
for (const q of queries) {
  const pageEnglish = Array.from(matchEnglish(order, q).rows, (position) => order[position]);
  compare(`English matches of ${JSON.stringify(q)}`, pageEnglish, dump.english[q]);
  const pageKaren = Array.from(matchKaren(search, q).rows);
  compare(`Karen matches of ${JSON.stringify(q)}`, pageKaren, dump.karen[q]);
  compare(
    `first 10 English matches of ${JSON.stringify(q)}`,
    pageEnglish.slice(0, 10),
    dump.english10[q],
  );
  compare(
    `first 10 Karen matches of ${JSON.stringify(q)}`,
    pageKaren.slice(0, 10),
    dump.karen10[q],
  );
}
console.log(
  `${order.length} English keys, ${karen.length} Karen records, ${queries.length} queries:` +
    ` ${failures === 0 ? 'the same as the page' : failures + ' differences'}`,
);
process.exit(failures === 0 ? 0 : 1);
