// Holds lexivane_lookup's words inside meanings against the page's module
// (run under tsx from web/) on the data directory given (full-scale synthetic
// data in the test run): every key and every record each query finds.
// Usage (from web/): node --import tsx inside_check.mjs DUMP_TOOL DATA_DIR
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { buildWordIndex } from '../../web/src/lookup/word_index.ts';
import { prepareEnglishOrder } from '../../web/src/lookup/english_order.ts';
import {
  buildEnglishGlossIndex,
  buildKarenMeaningIndex,
  keysWithKarenMeaning,
  recordsWithEnglishWord,
} from '../../web/src/lookup/inside_meanings.ts';

const [dumpTool, dataDir] = process.argv.slice(2);
// Syllables the synthetic meanings are made of, half syllables, spellings
// that match as one (ၦ and ပှ, ၢ twice, signs out of order), and English
// words and parts of words of the synthetic glosses.
const queries = [
  'က',
  'ကညီ',
  'ပှၤ',
  'ၦၤ',
  'ကစၢၢ်',
  'ကစၢ်',
  'ကၠ',
  'ကၠိဖိ',
  'ဒဲွၣ်',
  'တၢ်ကပီၤ',
  'synthetic',
  'syn',
  'gloss',
  'e.g. synthetic',
  'example',
];

const english = JSON.parse(readFileSync(join(dataDir, 'cenglishtokaren.json'), 'utf8'));
const karen = JSON.parse(readFileSync(join(dataDir, 'karentoenglish.json'), 'utf8'));
const words = buildWordIndex(english);
const meanings = buildKarenMeaningIndex(prepareEnglishOrder(words), words);
const glosses = buildEnglishGlossIndex(karen);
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
      ` (page ${page[at]}, ours ${ours[at]}), lengths ${page.length} and ${ours.length}`,
  );
}
let found = 0;
for (const q of queries) {
  const keys = keysWithKarenMeaning(meanings, q, Number.MAX_SAFE_INTEGER).keys;
  const records = recordsWithEnglishWord(glosses, q, Number.MAX_SAFE_INTEGER).records;
  found += keys.length + records.length;
  compare(`keys whose meanings hold ${JSON.stringify(q)}`, keys, dump.keys[q]);
  compare(`records whose gloss holds ${JSON.stringify(q)}`, records, dump.records[q]);
}
if (found === 0) {
  console.error('FAIL: no query found anything; the data or the queries are not what they were');
  failures++;
}
console.log(`${queries.length} queries, ${found} matches, ${failures} differences`);
process.exit(failures === 0 ? 0 : 1);
