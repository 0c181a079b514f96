// Holds lexivane_lookup's port of Double Metaphone against the npm package it
// follows, over every word of the CMU Pronouncing Dictionary as it is and
// upper-cased, and texts that take the package's rarer paths (accented and
// non-Latin letters, several words, text that grows when upper-cased).
// Usage: node sound_codes_check.mjs DUMP_TOOL
import { execFileSync } from 'node:child_process';
// The page's own packages, found from here rather than from web/.
import { dictionary } from '../../web/node_modules/cmu-pronouncing-dictionary/index.js';
import { doubleMetaphone } from '../../web/node_modules/double-metaphone/index.js';

const [dumpTool] = process.argv.slice(2);
const words = Object.keys(dictionary);
const texts = [
  ...words,
  ...words.map((word) => word.toUpperCase()),
  '',
  ' ',
  'x',
  'façade',
  'ça',
  'niño',
  'à la carte',
  'crème brûlée',
  'élan',
  'straße',
  'ﬁsh',
  'van gogh',
  'von trapp',
  'san jacinto',
  'jose',
  'mac gregor',
  'mac caffrey',
  'caesar',
  'ghislane',
  'ကစၢ်',
  'b🙂st',
  'a\tb',
];
const ours = execFileSync(dumpTool, {
  input: texts.join('\n') + '\n',
  maxBuffer: 1 << 28,
  encoding: 'utf8',
}).split('\n');
let failures = 0;
texts.forEach((text, i) => {
  const expected = doubleMetaphone(text).join('\t');
  if (ours[i] !== expected && failures++ < 20) {
    console.error(`FAIL ${JSON.stringify(text)}: package ${expected}, ours ${ours[i]}`);
  }
});
console.log(
  `${texts.length} texts: ${failures === 0 ? 'the same codes as the package' : failures + ' differ'}`,
);
process.exit(failures === 0 ? 0 : 1);
