// What importing a large LIFT file costs: writes a FieldWorks-style LIFT
// export of about the given size (100 MB when not given; random entries of
// real Sgaw Karen syllables, with the guids, dates, traits, examples and notes
// FLEx writes, or with --lean only the lexical unit and senses, which makes
// two and a half times as many entries in as many bytes), imports it with
// `npm run import -- --lift` under /usr/bin/time -v, and prints the peak
// resident set size (of the largest process: node, under npm) and the time.
//   cd web && node --import tsx ../bench/import/lift.mts [--lean] [--keep FILE] [MEGABYTES]
// The files go to a temporary directory that is removed afterwards; the LIFT
// file is kept as FILE when --keep is given.
import { spawnSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const { values, positionals } = parseArgs({
  options: { lean: { type: 'boolean' }, keep: { type: 'string' } },
  allowPositionals: true,
});
const megabytes = Number(positionals[0] ?? 100);
const { lean, keep } = values;
const WEB = join(dirname(fileURLToPath(import.meta.url)), '../../web');

// Syllables of real Sgaw Karen words, and English words for the glosses.
const SYLLABLES = [
  ...'က ကစၢၢ် ကပီၤ ခါ တၢ် ဒွဲၣ် ထီၣ် ပစိၤ ဖှံ ဘူး မံၤ မၤ ကဲၤ လ့ၤ တုၢ် တီၤ စီၤ သီ ဒိၣ် ကညီ ပှၤ'.split(' '),
  ...'ကျိာ် ဘျုး မး အိၣ် ဆူၣ် ချ့ ကၠိ ဖိ ထံ ဟံၣ် လံာ် ယ အဲၣ် နၤ ကွၢ် ချု ခံ သၢ လွံၢ် ယဲၢ်'.split(' '),
];
const WORDS = (
  'light mountain hill water house book child person eat drink go come see hear big small ' +
  'high low good bad river tree leaf stone fire rain wind sun moon star road field rice fish'
).split(' ');
// Made-up English headwords, so that the glosses have as many as a real dictionary.
const LATIN = 'b c d f g h k l m n p r s t v w'.split(' ');
const headword = () =>
  Array.from({ length: 2 + Math.floor(random() * 2) }, () => pick(LATIN) + pick([...'aeiou'])).join(
    '',
  );
const POS = ['Noun', 'Verb', 'Adjective', 'Adverb', 'Particle'];

// mulberry32: small, fast and deterministic.
let seed = 1;
const random = () => {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
};
const pick = <T,>(list: readonly T[]) => list[Math.floor(random() * list.length)];
const karen = (n: number) => Array.from({ length: n }, () => pick(SYLLABLES)).join('');
const english = (n: number) => Array.from({ length: n }, () => pick(WORDS)).join(' ');

function entry(n: number): string {
  const date = 'dateCreated="2019-03-12T08:15:27Z" dateModified="2023-11-02T14:41:09Z"';
  const word = karen(1 + Math.floor(random() * 3));
  const senses = Array.from({ length: 1 + Math.floor(random() * 3) }, (_, s) => {
    const gloss = s === 0 || random() < 0.5 ? headword() : `${headword()}; ${english(1)}`;
    const head = `    <sense id="${randomUUID()}" order="${s}">
      <grammatical-info value="${pick(POS)}"/>
      <gloss lang="en"><text>${gloss}</text></gloss>
      <definition><form lang="en"><text>${english(6)}</text></form></definition>`;
    if (lean) return `${head}\n    </sense>`;
    return `${head}
      <gloss lang="my"><text>${karen(2)}</text></gloss>
      <example source="${randomUUID()}">
        <form lang="ksw"><text>${karen(8)}</text></form>
        <translation type="Free translation"><form lang="en"><text>${english(8)}</text></form></translation>
      </example>
      <note type="grammar"><form lang="en"><text>${english(5)}</text></form></note>
      <trait name="semantic-domain-ddp4" value="1.${n % 9} Sky"/>
    </sense>`;
  });
  const traits = lean
    ? ''
    : `    <trait name="morph-type" value="stem"/>
    <pronunciation><form lang="ksw-fonipa"><text>${english(1)}</text></form></pronunciation>
`;
  return `  <entry ${date} id="${word}_${randomUUID()}" guid="${randomUUID()}">
    <lexical-unit><form lang="ksw"><text>${word}</text></form></lexical-unit>
${traits}${senses.join('\n')}
  </entry>
`;
}

const dir = mkdtempSync(join(tmpdir(), 'lexivane-lift-bench-'));
try {
  const file = keep ?? join(dir, 'large.lift');
  const parts = [
    '<?xml version="1.0" encoding="UTF-8"?>\n<lift version="0.13" producer="SIL.FLEx 9.1">\n',
  ];
  let size = 0;
  let entries = 0;
  while (size < megabytes * 1e6) {
    const text = entry(entries++);
    size += Buffer.byteLength(text);
    parts.push(text);
  }
  parts.push('</lift>\n');
  writeFileSync(file, parts.join(''));
  parts.length = 0;

  const run = spawnSync(
    '/usr/bin/time',
    ['-v', 'npm', 'run', '--silent', 'import', '--', '--out', join(dir, 'out'), '--lift', file],
    { cwd: WEB, encoding: 'utf8', maxBuffer: 1 << 30 },
  );
  const stderr = run.stderr ?? '';
  if (run.status !== 0) throw new Error(`the import failed:\n${stderr.slice(-4000)}`);
  const figure = (label: string) => new RegExp(`${label}: (.*)`).exec(stderr)?.[1]?.trim();
  console.log(`LIFT file: ${(statSync(file).size / 1e6).toFixed(1)} MB, ${entries} entries`);
  console.log(run.stdout.trim());
  console.log(
    `peak RSS: ${(Number(figure('Maximum resident set size \\(kbytes\\)')) / 1024).toFixed(0)} MiB`,
  );
  console.log(`elapsed: ${figure('Elapsed \\(wall clock\\) time \\(h:mm:ss or m:ss\\)')}`);
  console.log(
    `user: ${figure('User time \\(seconds\\)')} s, system: ${figure('System time \\(seconds\\)')} s`,
  );
} finally {
  rmSync(dir, { recursive: true, force: true });
}
