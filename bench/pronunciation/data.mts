// Data for the pronunciation benchmark. Usage (from web/, which has the npm
// packages): node --import tsx ../bench/pronunciation/data.mts OUT_DIR
//
// OUT_DIR/dict: a dictionary of the shipped one's size (14,745 English keys)
// whose every key is a word of the pronouncing dictionary, so that every key
// has its pronunciation packed: the most a dictionary of that size can add.
// Its Karen and headword files are the sample's.
// OUT_DIR/every-word: the pronunciation file alone, holding every word of the
// pronouncing dictionary: the most any dictionary can add.
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { pronunciationTable } from '../../web/build/pronunciation';

// The package from web/'s own packages.
const fromWeb = createRequire(new URL('../../web/package.json', import.meta.url));
const { dictionary } = (await import(
  pathToFileURL(fromWeb.resolve('cmu-pronouncing-dictionary')).href
)) as { dictionary: Record<string, string> };

const out = process.argv[2];
if (!out) {
  console.error('usage: data.mts OUT_DIR');
  process.exit(2);
}
const KEYS = 14745;
const words = Object.keys(dictionary)
  .filter((w) => /^[a-z]+$/.test(w))
  .sort();
// Spread over the alphabet.
const chosen = Array.from({ length: KEYS }, (_, i) => words[Math.floor((i * words.length) / KEYS)]);

const dict = join(out, 'dict');
mkdirSync(dict, { recursive: true });
writeFileSync(
  join(dict, 'cenglishtokaren.json'),
  JSON.stringify(
    chosen.map((word) => ({ word: `${word} `, verb: 'n. ', meaning: 'က ', const: `${word} `, source: '' })),
    null,
    2,
  ) + '\n',
);
for (const name of ['karentoenglish.json', 'dictionary.json'])
  copyFileSync(new URL(`../../web/data/${name}`, import.meta.url), join(dict, name));

const every = join(out, 'every-word');
mkdirSync(every, { recursive: true });
writeFileSync(
  join(every, 'pronunciation.json'),
  JSON.stringify(pronunciationTable(Object.keys(dictionary).filter((w) => !w.includes('(')))) + '\n',
);
console.log(`${chosen.length} keys (${chosen[0]} … ${chosen.at(-1)}) in ${dict}; every word in ${every}`);
