// Generator of full-scale synthetic dictionary files, for benchmarks and
// scale tests only; never the shipped content. Deterministic for a seed.
// Usage: tsx tools/synth.ts --out <dir> [--seed <n>] [--scale <n>]
//
// The files have the shape, counts, group sizes, styles and irregularities of
// the full dictionary: 20,166 English records under 14,745 lookup keys in two
// runs of different style, 6,342 Karen records grouped by initial consonant,
// and a 6,342-member headword object. Every headword and gloss is random:
// Latin pseudo-words and runs of real Sgaw Karen syllables, meaning nothing.
// A scale of n multiplies every count by n (group sizes, runs and the share of
// each irregularity stay the same), for stress runs beyond the full size; the
// default scale 1 writes the full size.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import type { EnglishEntry, KarenEntry } from '../src/lookup/records';

export interface SyntheticData {
  english: EnglishEntry[];
  karen: KarenEntry[];
  dictionary: Record<string, string>;
}

export const ENGLISH_RECORDS = 20_166;
export const FIRST_RUN = 13_825;
export const KAREN_RECORDS = 6_342;
export const DICTIONARY_MEMBERS = 6_342;
// [records per key, number of keys]
export const GROUP_SIZES: [number, number][] = [
  [1, 10_184],
  [2, 3_760],
  [3, 752],
  [4, 41],
  [5, 6],
  [6, 2],
];
export const SOURCE_TITLE = 'Synthetic Printed Dictionary (test data)';

// mulberry32: small, fast and deterministic.
function random(seed: number) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n: number) => Math.floor(next() * n);
  const pick = <T>(items: readonly T[]) => items[int(items.length)];
  const weighted = <T>(items: readonly [T, number][]) => {
    let r = next() * items.reduce((sum, [, w]) => sum + w, 0);
    for (const [item, w] of items) if ((r -= w) < 0) return item;
    return items[items.length - 1][0];
  };
  const shuffle = <T>(items: T[]) => {
    for (let i = items.length - 1; i > 0; i--) {
      const j = int(i + 1);
      [items[i], items[j]] = [items[j], items[i]];
    }
    return items;
  };
  return { next, int, pick, weighted, shuffle };
}
type Random = ReturnType<typeof random>;

const LATIN_ONSETS = [
  'b',
  'br',
  'c',
  'ch',
  'd',
  'dr',
  'f',
  'fl',
  'g',
  'gr',
  'h',
  'j',
  'k',
  'l',
  'm',
  'n',
  'p',
  'pl',
  'qu',
  'r',
  's',
  'sh',
  'st',
  't',
  'tr',
  'v',
  'w',
  'z',
];
const LATIN_VOWELS = ['a', 'e', 'i', 'o', 'u', 'ai', 'ea', 'oo', 'y'];
const LATIN_CODAS = ['', '', '', 'n', 'r', 's', 't', 'l', 'm', 'x', 'nd', 'st'];
// Real Sgaw Karen words: the sample records of web/data and the real words
// the tests use. Synthetic Karen text is made of their syllables, so that it
// shapes as real text does (a random run of Myanmar signs would put marks
// without a base or out of order, which the shaper draws with a dotted
// circle, and benchmarks would measure shaping no real text needs).
const KAREN_WORDS = `
  က ကစၢၢ် ကပီၤ ခါ တ တၢ်ကပီၤ ဒွဲၣ်ထီၣ် ပစိၤ ဖှံ ဘူး မံၤ
  မၤကဲၤထီၣ် လ့ၤတုၢ်လ့ၤတီၤ စီၤသီဒိၣ် သီခါဒိၣ် ကညီ ပှၤကညီ
  ကညီကျိာ် တၢ်ဘျုးဒိၣ်မး အိၣ်ဆူၣ်ဆူၣ်ချ့ချ့ ကၠိဖိ ထံ ဟံၣ် လံာ်
  ယအဲၣ်နၤ ကွၢ်ချု ခံ သၢ လွံၢ် ယဲၢ် ကီၢ်သူလ့ၤ ကွဲၤလ့လိၤအဒံး
  ကစၢ်ယွၤ မၤဆံးလီၤ ကွၢ်ထွဲ ၦၤကညီ တၢ်အီၣ်ဆၣ်ကျီး ဒံးဘၣ် ဆါဒံး
  ညါ ကစၢၢ်ပျိၢ်ခိၣ် ကစၢၢ်မ့ၣ်အူ ကစၢၢ်ဒ့စ့ၤ ပျွေၢ် ဆိုၣ် ခဲ ဖီ
  ဆှၢ ၡၢ ဧ လါမၢ်ချး နီၣ်ကဘီ တုၤ လၢ
`
  .trim()
  .split(/\s+/);

// A syllable starts at a consonant or independent vowel that is neither
// stacked (after the virama U+1039) nor killed (before the asat U+103A).
const SYLLABLE_BASE = /^[\u1000-\u102A\u103F\u1050-\u1055\u105A-\u105D\u1061\u1065\u1066]$/u;
function splitSyllables(word: string): string[] {
  const chars = Array.from(word);
  const found: string[] = [];
  chars.forEach((c, i) => {
    const starts =
      SYLLABLE_BASE.test(c) &&
      chars[i - 1] !== '\u1039' &&
      !/^[\u1039\u103A]$/u.test(chars[i + 1] ?? '');
    if (starts || found.length === 0) found.push(c);
    else found[found.length - 1] += c;
  });
  return found;
}
const KAREN_SYLLABLES = [...new Set(KAREN_WORDS.flatMap(splitSyllables))];
// What follows the initial consonant of each syllable: a Karen record's word
// is its group's initial and one of these, then whole syllables.
const KAREN_RIMES = [...new Set(KAREN_SYLLABLES.map((s) => Array.from(s).slice(1).join('')))];
const KAREN_INITIALS = [...'ကခဂဃငစဆညတထဒနပ', 'ၦ', ...'ဖဘမယရလဝသဟအဧ'];

const latinSyllable = (r: Random) =>
  r.pick(LATIN_ONSETS) + r.pick(LATIN_VOWELS) + r.pick(LATIN_CODAS);
const myanmarSyllable = (r: Random, initial?: string) =>
  initial === undefined ? r.pick(KAREN_SYLLABLES) : initial + r.pick(KAREN_RIMES);

function latinWord(r: Random, syllables = 1 + r.int(3)): string[] {
  return Array.from({ length: syllables }, () => latinSyllable(r));
}
function myanmarText(r: Random, syllables: number, initial?: string): string {
  let text = myanmarSyllable(r, initial);
  for (let i = 1; i < syllables; i++) text += myanmarSyllable(r);
  return text;
}

// The distinct lookup keys, with their syllables for the pronunciation guide.
interface Key {
  key: string;
  parts: string[][];
}

function makeKeys(r: Random, count: number, scale: number): Key[] {
  const seen = new Set<string>();
  const keys: Key[] = [];
  const add = (key: string, parts: string[][]) => {
    if (seen.has(key)) return false;
    seen.add(key);
    keys.push({ key, parts });
    return true;
  };
  // A few of every irregular form, the rest plain words or phrases.
  const special: [number, () => [string, string[][]]][] = [
    [
      1_045,
      () => {
        const w = latinWord(r);
        return [`${w.join('')} / ${w.join('')}ment`, [w, [...w, 'ment']]];
      },
    ],
    [
      40,
      () => {
        const w = latinWord(r);
        return [`${w.join('')} [${r.pick(['s', 'z'])}]`, [w]];
      },
    ],
    [
      60,
      () => {
        const a = latinWord(r, 1);
        const b = latinWord(r);
        return [`(${a.join('')}) ${b.join('')}`, [a, b]];
      },
    ],
    [
      30,
      () => {
        const w = latinWord(r);
        return [`${w.join('')}${r.pick(['!', '?', '.'])}`, [w]];
      },
    ],
    [
      40,
      () => {
        const a = latinWord(r, 1);
        const b = latinWord(r);
        return [`${a.join('')}${r.pick(['-', "'"])}${b.join('')}`, [a, b]];
      },
    ],
    [
      600,
      () => {
        const a = latinWord(r);
        const b = latinWord(r);
        return [`${a.join('')} ${b.join('')}`, [a, b]];
      },
    ],
  ];
  for (const [n, make] of special) for (let i = 0; i < n * scale;) if (add(...make())) i++;
  // Three keys (per scale step) begin with a stray Myanmar combining sign.
  for (let i = 0; i < scale; i++) {
    for (const sign of ['\u1037', '\u103E', '\u103E']) {
      while (!add(`${sign}${latinWord(r).join('')}`, [])) {}
    }
  }
  while (keys.length < count) {
    const w = latinWord(r);
    add(w.join(''), [w]);
  }
  return r.shuffle(keys);
}

const FIRST_RUN_LABELS: [string, number][] = [
  ['n. ', 5207],
  ['a. ', 3253],
  ['v .t. ', 2254],
  ['v .i. ', 738],
  ['adv . ', 449],
  ['prep. ', 90],
  ['pron. ', 60],
  ['conj. ', 40],
  ['int. ', 30],
  ['pref. ', 20],
  ['', 792],
];
const SECOND_RUN_LABELS: [string, number][] = [
  ['(n)', 3881],
  ['(v)', 1309],
  ['(adj)', 864],
  ['(adv)', 105],
  ['(pron)', 47],
  ['(prep)', 43],
  ['(a)', 41],
  ['(conj)', 20],
  ['(adj/n)', 15],
  ['(det)', 10],
];

function capitalise(word: string): string {
  return word.charAt(0).toUpperCase() + word.slice(1);
}

function firstRunRecord(r: Random, word: string, k: Key): EnglishEntry {
  const forms = word.includes(' / ') ? word.trim().split(' / ').length : 1;
  const label = r.weighted(FIRST_RUN_LABELS);
  const verb = forms > 1 && label ? `${Array(forms).fill(label.trim()).join(' / ')} ` : label;
  const senses = Array.from({ length: 1 + r.int(3) }, () => {
    const text = myanmarText(r, 2 + r.int(4));
    return r.next() < 0.15 ? `(${myanmarSyllable(r)}) ${text}` : text;
  });
  const guide =
    k.parts.length && r.next() < 0.8
      ? k.parts
          .map((p) => p.map((s, i) => (i === p.length - 1 && p.length > 1 ? `${s}'` : s)).join('-'))
          .join(' / ')
      : word.trim();
  return {
    word,
    verb,
    meaning: `${senses.join(r.next() < 0.02 ? '  :  ' : ' : ')} `,
    const: `${guide} `,
    source: SOURCE_TITLE,
  };
}

function secondRunRecord(r: Random, word: string): EnglishEntry {
  const senses = Array.from({ length: 1 + r.int(3) }, () => myanmarText(r, 2 + r.int(6)));
  if (r.next() < 0.1)
    senses.push(`${r.weighted(SECOND_RUN_LABELS)} ${myanmarText(r, 3 + r.int(2))}`);
  return {
    word,
    verb: r.weighted(SECOND_RUN_LABELS),
    meaning: senses.join(','),
    const: ' ',
    source: '',
  };
}

function makeEnglish(
  r: Random,
  scale: number,
): { english: EnglishEntry[]; secondRunWords: string[] } {
  const keyCount = GROUP_SIZES.reduce((sum, [, n]) => sum + n * scale, 0);
  const keys = makeKeys(r, keyCount, scale);
  const slots: { k: Key; n: number }[] = [];
  let at = 0;
  for (const [size, n] of GROUP_SIZES)
    for (let i = 0; i < n * scale; i++, at++) slots.push({ k: keys[at], n: size });

  // One record of 6,341 distinct keys forms the second run; all others the first.
  const second = new Set(
    r.shuffle([...slots.keys()]).slice(0, (ENGLISH_RECORDS - FIRST_RUN) * scale),
  );
  const lettered: number[] = [];
  slots.forEach(({ k, n }) => {
    for (let j = 0; j < n; j++) lettered.push(/^[a-z]/.test(k.key) ? lettered.length : -1);
  });
  const capitals = new Set(r.shuffle(lettered.filter((i) => i >= 0)).slice(0, 111 * scale));
  const firstRun: EnglishEntry[] = [];
  const secondRun: EnglishEntry[] = [];
  let record = 0;
  slots.forEach(({ k, n }, i) => {
    for (let j = 0; j < n; j++, record++) {
      const word = `${capitals.has(record) ? capitalise(k.key) : k.key} `;
      if (j === 0 && second.has(i)) secondRun.push(secondRunRecord(r, word));
      else firstRun.push(firstRunRecord(r, word, k));
    }
  });
  const byWord = (a: EnglishEntry, b: EnglishEntry) =>
    a.word.toLowerCase() < b.word.toLowerCase() ? -1 : 1;
  firstRun.sort(byWord);
  secondRun.sort(byWord);
  // White-space irregularities: two headwords with two trailing spaces, one with none.
  const doubled = r.int(firstRun.length - 1);
  firstRun[doubled].word += ' ';
  firstRun[doubled + 1].word += ' ';
  const bare = secondRun[r.int(secondRun.length)];
  bare.word = bare.word.trimEnd();
  return {
    english: [...firstRun, ...secondRun],
    secondRunWords: secondRun.map((e) => e.word.trim()),
  };
}

function englishGloss(r: Random, n: number): string {
  const word = latinWord(r).join('');
  const sense = () => `synthetic gloss ${n} ${latinWord(r).join('')} ${latinWord(r).join('')}`;
  const example =
    r.next() < 0.5
      ? `. e.g. synthetic example ${latinWord(r).join('')} ${latinWord(r).join('')}`
      : '';
  return r.next() < 0.13
    ? `1. ${word}; ${sense()}${example}\n2. ${sense()}`
    : `${word}; ${sense()}${example}`;
}

function makeKaren(r: Random, scale: number): KarenEntry[] {
  const records: KarenEntry[] = [];
  const seen = new Set<string>();
  const total = KAREN_RECORDS * scale;
  const perInitial = Math.floor(total / KAREN_INITIALS.length);
  KAREN_INITIALS.forEach((initial, g) => {
    const n = g === KAREN_INITIALS.length - 1 ? total - perInitial * g : perInitial;
    for (let i = 0; i < n; i++) {
      let karen: string;
      do karen = myanmarText(r, 1 + r.int(5), initial);
      while (seen.has(karen));
      seen.add(karen);
      records.push({ karen, english: englishGloss(r, records.length + 1) });
    }
  });
  // Seven repeated Karen words with different glosses, next to each other,
  // and one record repeated whole three places later.
  const kept = new Set([47, 48, 2547, 2550]);
  for (let i = 0; i < 7; i++) {
    const at = 100 + i * 800;
    records[at + 1].karen = records[at].karen;
    kept.add(at).add(at + 1);
  }
  records[2550] = { ...records[2547] };
  // Trailing white space on 3,038 + 3 values, line breaks in 2 Karen words
  // and (with the numbered senses above) in many glosses.
  const order = r.shuffle([...records.keys()].filter((i) => !kept.has(i)));
  const s = (n: number) => n * scale;
  order.slice(0, s(3_038)).forEach((i) => (records[i].karen += ' '));
  order.slice(s(3_038), s(3_041)).forEach((i) => (records[i].karen += '  '));
  order
    .slice(s(3_041), s(3_043))
    .forEach((i) => (records[i].karen = `${records[i].karen}\n${myanmarText(r, 2)}`));
  order
    .slice(s(3_043), s(3_900))
    .forEach((i) => (records[i].english = records[i].english.replace(/ (\S+)$/, '\n$1')));
  order.slice(s(3_900), s(3_902)).forEach((i) => (records[i].english = ` ${records[i].english}`));
  order.slice(s(3_902), s(3_906)).forEach((i) => (records[i].english = `${records[i].english} `));
  // The 48th record has an empty gloss; the 49th holds its gloss in `karen`.
  records[47].english = '';
  records[48] = {
    karen: `synthetic-${latinWord(r).join('')}; a synthetic text in the wrong field`,
    english: '',
  };
  return records;
}

function makeDictionary(
  r: Random,
  secondRunWords: string[],
  scale: number,
): Record<string, string> {
  const names = new Set(secondRunWords);
  while (names.size < DICTIONARY_MEMBERS * scale) names.add(`${latinWord(r, 3).join('')}`);
  const dictionary: Record<string, string> = {};
  for (const name of names) {
    dictionary[name] =
      `${r.weighted(SECOND_RUN_LABELS)} ${myanmarText(r, 2 + r.int(6))} , ${myanmarText(r, 1 + r.int(5))}`;
  }
  return dictionary;
}

export function generate(seed = 1, scale = 1): SyntheticData {
  if (!Number.isInteger(scale) || scale < 1)
    throw new RangeError(`scale must be a whole number of 1 or more, not ${scale}`);
  const r = random(seed);
  const { english, secondRunWords } = makeEnglish(r, scale);
  return {
    english,
    karen: makeKaren(r, scale),
    dictionary: makeDictionary(r, secondRunWords, scale),
  };
}

const storageForm = (value: unknown) => `${JSON.stringify(value, null, 2)}\n`;

export function writeSynthetic(dir: string, seed = 1, scale = 1): void {
  const data = generate(seed, scale);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'cenglishtokaren.json'), storageForm(data.english));
  writeFileSync(join(dir, 'karentoenglish.json'), storageForm(data.karen));
  writeFileSync(join(dir, 'dictionary.json'), storageForm(data.dictionary));
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const usage = 'usage: synth --out <dir> [--seed <n>] [--scale <n>]';
  const { values } = parseArgs({
    options: { out: { type: 'string' }, seed: { type: 'string' }, scale: { type: 'string' } },
  });
  const scale = Number(values.scale ?? 1);
  if (!values.out || !Number.isInteger(scale) || scale < 1) {
    console.error(
      values.out
        ? `synth: --scale must be a whole number of 1 or more, not "${values.scale}"\n${usage}`
        : usage,
    );
    process.exit(2);
  }
  writeSynthetic(values.out, values.seed ? Number(values.seed) : 1, scale);
}
