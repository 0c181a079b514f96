// Data for the definitions benchmark. Usage (from web/, which has the npm
// packages): node --import tsx ../bench/definitions/data.mts OUT_DIR
//
// OUT_DIR/dict: 15,000 real English headwords, the words of Debian's
// wamerican spread over the alphabet (about half of them in WordNet), with no
// part-of-speech label, so that each shows every sense WordNet has: the most
// definitions a dictionary of that size carries. The Karen side is the
// full-scale synthetic one (web/tools/synth.ts: real Sgaw Karen syllables),
// its glosses rewritten in those English words, and each English meaning
// names two Karen records, so that the cards of both directions have links.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { generate } from '../../web/tools/synth';

const out = process.argv[2];
if (!out) {
  console.error('usage: data.mts OUT_DIR');
  process.exit(2);
}
const KEYS = 15_000;
const words = readFileSync('/usr/share/dict/american-english', 'utf8')
  .split('\n')
  .filter((w) => /^[a-z]+$/.test(w));
const chosen = Array.from({ length: KEYS }, (_, i) => words[Math.floor((i * words.length) / KEYS)]);

const { karen } = generate();
// A gloss of English words of the set, with an example, as the Karen file writes them.
const pick = (i: number, k: number) => chosen[(i * 7919 + k * 104729) % chosen.length];
const glosses = karen.map((record, i) => ({
  karen: record.karen,
  english: `${pick(i, 0)}; ${pick(i, 1)} ${pick(i, 2)} of a ${pick(i, 3)}. e.g. the ${pick(i, 4)} is ${pick(i, 5)}`,
}));
const english = chosen.map((word, i) => ({
  word: `${word} `,
  verb: '',
  meaning: `${karen[i % karen.length].karen.trim()},${karen[(i * 13) % karen.length].karen.trim()}`,
  const: ' ',
  source: '',
}));

const dict = join(out, 'dict');
mkdirSync(dict, { recursive: true });
const storage = (value: unknown) => `${JSON.stringify(value, null, 2)}\n`;
writeFileSync(join(dict, 'cenglishtokaren.json'), storage(english));
writeFileSync(join(dict, 'karentoenglish.json'), storage(glosses));
writeFileSync(join(dict, 'dictionary.json'), storage({}));
console.log(`${KEYS} keys (${chosen[0]} … ${chosen.at(-1)}), ${glosses.length} Karen records in ${dict}`);
