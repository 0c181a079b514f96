// Holds lexivane_lookup's word-form hints against the page's own module (run
// under tsx from web/) over the data directory given (full-scale synthetic
// data in the test run), with the word-form table the page build makes of it
// from the real WordNet lists. The queries: every form of the table, and the
// regular forms the suffix rules read back (-s, -es, -ies, -ed, -d, -ied,
// -ing, -er, -est, doubled consonants) of a sample of the keys' headwords,
// and those headwords themselves.
// Usage (from web/): node --import tsx word_forms_check.mjs DUMP_TOOL DATA_DIR
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { wordFormsFile } from '../../web/build/word_forms.ts';
import { buildWordIndex } from '../../web/src/lookup/word_index.ts';
import { formHints, keyHeadwords, prepareFormWords } from '../../web/src/lookup/word_forms.ts';

const [dumpTool, dataDir] = process.argv.slice(2);
const englishBytes = readFileSync(join(dataDir, 'cenglishtokaren.json'));
const index = buildWordIndex(JSON.parse(englishBytes.toString('utf8')));
const tableFile = wordFormsFile(englishBytes);
const table = JSON.parse(tableFile.toString('utf8'));
const words = prepareFormWords(index);

const queries = new Set(Object.keys(table));
let sampled = 0;
for (const key of index.keys()) {
  if (sampled++ % 5 !== 0) continue;
  for (const word of keyHeadwords(key)) {
    if (word === null) continue;
    const last = word.at(-1);
    const stem = word.endsWith('e') || word.endsWith('y') ? word.slice(0, -1) : word;
    for (const ending of ['s', 'es', 'ed', 'd', 'ing', 'er', 'est']) queries.add(word + ending);
    for (const ending of ['ies', 'ied', 'ier', 'iest', 'ing', 'ed']) queries.add(stem + ending);
    for (const ending of ['ed', 'ing', 'er', 'est']) queries.add(word + last + ending);
    queries.add(word);
  }
}

const dir = mkdtempSync(join(tmpdir(), 'lexivane-word-forms-'));
let dump;
try {
  const tablePath = join(dir, 'word_forms.json');
  writeFileSync(tablePath, tableFile);
  dump = JSON.parse(
    execFileSync(dumpTool, [dataDir, tablePath], {
      input: [...queries].join('\n') + '\n',
      maxBuffer: 1 << 30,
      encoding: 'utf8',
    }),
  );
} finally {
  rmSync(dir, { recursive: true, force: true });
}

let failures = 0;
let hinted = 0;
for (const query of queries) {
  const page = formHints(query, words, table).map((hint) => [hint.key, hint.kind]);
  if (page.length > 0) hinted++;
  if (JSON.stringify(page) === JSON.stringify(dump[query])) continue;
  if (failures++ < 20) {
    console.error(
      `FAIL ${JSON.stringify(query)}: page ${JSON.stringify(page)}, ours ${JSON.stringify(dump[query])}`,
    );
  }
}
console.log(
  `${index.size} English keys, ${Object.keys(table).length} table forms, ${queries.size} queries` +
    ` (${hinted} with hints): ${failures === 0 ? 'the same as the page' : failures + ' differences'}`,
);
process.exit(failures === 0 && hinted > 0 ? 0 : 1);
