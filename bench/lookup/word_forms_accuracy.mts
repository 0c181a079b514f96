// How right the English word-form hints are over real English headwords with
// no part-of-speech labels: a dictionary of 15,000 base words of Debian's
// wamerican (every base word of its list, evenly spaced, with the words a
// review named), built into the word-form table as the page build does, and
// asked as the page asks. Prints:
//   - of the headwords a suffix rule reads as a form of another headword
//     while they are no such form ("news", "west", "bed", "corner",
//     "evening"), the share that gets that hint (goal: at most 5 %);
//   - of the regular and irregular forms of the headwords, the share that
//     gets a hint naming its headword (goal: at least 98 %);
// with the words on each side that miss, the table's size and build time.
//
// Which words are forms of which is judged apart from the build: by
// compromise's tagger and lemmatizer, for a word on its own ("boards" is the
// third person of "board") and, for the headwords, in a sentence that wants
// the form ("they were caning" has an -ing form, "they were evening" none);
// and by WordNet's exception lists for irregular forms.
//   cd web && node --import tsx ../bench/lookup/word_forms_accuracy.mts [count] [--out DIR]
// With --out it also writes the dictionary as DIR/cenglishtokaren.json, for
// word_forms.mts. Not a test: it prints figures and fails only when a source
// is missing.
import { mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { readWordList, readWordNet, PARTS } from '../../web/build/english_sources';
import { formTable, type WordSources } from '../../web/build/word_forms';
import type { EnglishEntry } from '../../web/src/lookup/records';
import { formHints } from '../../web/src/lookup/word_forms';
import { buildWordIndex } from '../../web/src/lookup/word_index';

const fromWeb = createRequire(new URL('../../web/package.json', import.meta.url));
const nlp = fromWeb('compromise') as (text: string) => {
  json(): { terms: { tags: string[] }[] }[];
  verbs(): { toInfinitive(): { text(): string } };
  nouns(): { toSingular(): { text(): string } };
};

const args = process.argv.slice(2);
const outAt = args.indexOf('--out');
const outDir = outAt === -1 ? undefined : args.splice(outAt, 2)[1];
const COUNT = Number(args[0] ?? 15_000);
// The review's words, and the words they were read as forms of.
const REVIEWED = [
  'news',
  'new',
  'west',
  'we',
  'bed',
  'be',
  'corner',
  'corn',
  'evening',
  'even',
  'interest',
  'inter',
  'rest',
  'chest',
  'feed',
  'fee',
  'weed',
  'wee',
  'owner',
  'own',
  'foreigner',
  'foreign',
  'liver',
  'live',
  'offer',
  'off',
  'westerner',
  'western',
  'teenager',
  'teenage',
  'layer',
  'lay',
  'founder',
  'found',
  'bother',
  'both',
  'butter',
  'but',
  'walker',
  'walk',
  'dive',
  'leap',
  'kneel',
  'hang',
  'light',
  'shine',
  'strive',
  'speed',
  'dwarf',
  'formula',
  'index',
  'woman',
  'fireman',
];

const words = readWordList();
const wordnet = readWordNet();
const sources: WordSources = { wordnet, words };

// What a suffix rule reads a word as: [base, kind] for each ending it may
// have, as the page's rules did before the table held every form.
const DOUBLES_LAST = /^[^aeiou]*[aeiou][^aeiouwxy]$/;
function suffixReadings(word: string): [string, string][] {
  const out: [string, string][] = [];
  const add = (base: string, ...kinds: string[]) => {
    if (base.length >= 2) for (const kind of kinds) out.push([base, kind]);
  };
  const stems = (suffix: string, kind: string) => {
    if (!word.endsWith(suffix)) return;
    const stem = word.slice(0, -suffix.length);
    if (!DOUBLES_LAST.test(stem)) add(stem, kind);
    add(stem + 'e', kind);
    const last = stem.at(-1)!;
    if (stem.length >= 3 && last === stem.at(-2) && !'aeiouwxy'.includes(last))
      add(stem.slice(0, -1), kind);
  };
  if (word.endsWith('s') && !word.endsWith('ss')) add(word.slice(0, -1), 'plural', 'third');
  if (/(?:s|x|z|ch|sh|o)es$/.test(word)) add(word.slice(0, -2), 'plural', 'third');
  if (word.endsWith('ies')) add(word.slice(0, -3) + 'y', 'plural', 'third');
  if (word.endsWith('men')) add(word.slice(0, -3) + 'man', 'plural');
  stems('ed', 'past');
  if (word.endsWith('ied')) add(word.slice(0, -3) + 'y', 'past');
  stems('ing', 'ing');
  if (word.endsWith('ying')) add(word.slice(0, -4) + 'ie', 'ing');
  stems('er', 'comparative');
  if (word.endsWith('ier')) add(word.slice(0, -3) + 'y', 'comparative');
  stems('est', 'superlative');
  if (word.endsWith('iest')) add(word.slice(0, -4) + 'y', 'superlative');
  return out;
}

// Irregular form to its bases, and base to its irregular forms.
const irregularBases = new Map<string, Set<string>>();
const irregularForms = new Map<string, Set<string>>();
for (const part of PARTS) {
  for (const line of wordnet.exceptions[part].split('\n')) {
    const [form, ...bases] = line.trim().split(/\s+/);
    for (const base of bases) {
      if (!form || base === form) continue;
      (irregularBases.get(form) ?? irregularBases.set(form, new Set()).get(form)!).add(base);
      (irregularForms.get(base) ?? irregularForms.set(base, new Set()).get(base)!).add(form);
    }
  }
}

// A word of the list that is no lemma of WordNet but a form of one in the list.
const inflected = (word: string) =>
  !wordnet.parts.has(word) &&
  ([...(irregularBases.get(word) ?? [])].some((b) => words.has(b)) ||
    suffixReadings(word).some(([b]) => b !== word && wordnet.parts.has(b) && words.has(b)));

const baseWords = [...words].filter((w) => /^[a-z]+$/.test(w) && !inflected(w)).sort();
const reviewed = REVIEWED.filter((w) => words.has(w));
const spread = baseWords.filter((w) => !reviewed.includes(w));
const step = spread.length / (COUNT - reviewed.length);
const headwords = new Set([
  ...reviewed,
  ...Array.from({ length: COUNT - reviewed.length }, (_, i) => spread[Math.floor(i * step)]),
]);
const records: EnglishEntry[] = [...headwords]
  .sort()
  .map((word) => ({ word: `${word} `, verb: '', meaning: 'က', const: ' ', source: '' }));

if (outDir !== undefined) {
  mkdirSync(outDir, { recursive: true });
  writeFileSync(join(outDir, 'cenglishtokaren.json'), JSON.stringify(records, null, 2) + '\n');
}

const start = performance.now();
const table = formTable(records, sources);
const built = performance.now() - start;
const index = buildWordIndex(records);
const file = Buffer.from(JSON.stringify(table));
const brotli = brotliCompressSync(file, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } });
console.log(
  `dictionary: ${headwords.size} headwords of ${baseWords.length} base words in ${words.size} words of the list`,
);
console.log(
  `table: ${Object.keys(table).length} forms in ${built.toFixed(0)} ms, ` +
    `${file.length} bytes (Brotli ${brotli.length})`,
);

// compromise's reading of a lone word: its tags, and the base its
// lemmatizer gives for the kind.
const TAGS: Record<string, string> = {
  plural: 'Plural',
  third: 'PresentTense',
  past: 'PastTense',
  ing: 'Gerund',
  comparative: 'Comparative',
  superlative: 'Superlative',
};
const tagsOf = (word: string) => nlp(word).json()[0]?.terms[0]?.tags ?? [];
function isFormOf(word: string, base: string, kind: string): boolean {
  const doc = nlp(word);
  const tags = tagsOf(word);
  // A participle read as an adjective ("charming", "limited") is still one.
  if ((kind === 'ing' || kind === 'past') && tags.includes('Adjective'))
    return (wordnet.parts.get(base) ?? 0) & 2 ? true : false;
  const tagged =
    tags.includes(TAGS[kind]) ||
    (kind === 'past' && tags.includes('Participle')) ||
    (kind === 'third' && tags.includes('Plural'));
  if (!tagged) return false;
  if (kind === 'plural') return doc.nouns().toSingular().text() === base;
  if (kind === 'comparative' || kind === 'superlative') return true;
  return nlp(word).verbs().toInfinitive().text() === base;
}

// compromise's reading of a word in a sentence that wants that form: "they
// were caning" reads "caning" as an -ing form, "they were evening" does not.
const FRAMES: Record<string, (word: string) => string> = {
  plural: (w) => `the ${w}`,
  third: (w) => `it ${w}`,
  past: (w) => `they have ${w}`,
  ing: (w) => `they were ${w}`,
  comparative: (w) => `it is ${w}`,
  superlative: (w) => `it is the ${w}`,
};
function readsAs(word: string, kind: string): boolean {
  const tags = nlp(FRAMES[kind](word)).json()[0]?.terms.at(-1)?.tags ?? [];
  return tags.includes(TAGS[kind]) || (kind === 'past' && tags.includes('Participle'));
}

// The headwords a suffix rule misreads, and which of them still get the hint.
const misread: string[] = [];
const misreadHinted: string[] = [];
for (const word of headwords) {
  // A base it is no form of by any of the readings.
  const readings = suffixReadings(word).filter(([base]) => base !== word && headwords.has(base));
  const wrong = new Set(
    readings
      .map(([base]) => base)
      .filter((base) => !irregularForms.get(base)?.has(word))
      .filter(
        (base) =>
          !readings.some(
            ([b, kind]) => b === base && (isFormOf(word, b, kind) || readsAs(word, kind)),
          ),
      ),
  );
  if (wrong.size === 0) continue;
  misread.push(word);
  const hinted = formHints(word, index, table).filter((hint) => wrong.has(hint.base));
  if (hinted.length > 0)
    misreadHinted.push(`${word} (${hinted.map((h) => `${h.kind} of ${h.base}`).join(', ')})`);
}

// The forms of the headwords: WordNet's irregular ones, and the regular
// spellings of the list that compromise reads as that form of that headword
// and that are no headwords themselves.
const ENDINGS: [string, (base: string) => string[]][] = [
  ['plural', (b) => [b + 's', b + 'es', b.replace(/y$/, 'ies'), b.replace(/man$/, 'men')]],
  ['third', (b) => [b + 's', b + 'es', b.replace(/y$/, 'ies')]],
  ['past', (b) => [b + 'ed', b + 'd', b.replace(/y$/, 'ied'), b + b.at(-1) + 'ed']],
  [
    'ing',
    (b) => [b + 'ing', b.replace(/e$/, 'ing'), b.replace(/ie$/, 'ying'), b + b.at(-1) + 'ing'],
  ],
  ['comparative', (b) => [b + 'er', b + 'r', b.replace(/y$/, 'ier'), b + b.at(-1) + 'er']],
  ['superlative', (b) => [b + 'est', b + 'st', b.replace(/y$/, 'iest'), b + b.at(-1) + 'est']],
];
const forms = new Map<string, Set<string>>();
const addForm = (form: string, base: string) =>
  (forms.get(form) ?? forms.set(form, new Set()).get(form)!).add(base);
// The part of speech each kind is a form of, as WordNet's bits.
const KIND_PARTS: Record<string, number> = {
  plural: 1,
  third: 2,
  past: 2,
  ing: 2,
  comparative: 12,
  superlative: 12,
};
// "am" and "are" are no form the hints name.
const UNNAMED = new Set(['am', 'are']);
for (const base of headwords) {
  const spelt = new Set(ENDINGS.flatMap(([, spell]) => spell(base)));
  for (const form of irregularForms.get(base) ?? []) {
    // The lists also hold some regular spellings ("stopped", "feed" of "fee"):
    // those are judged as regular forms.
    if (/^[a-z]+$/.test(form) && !spelt.has(form) && !UNNAMED.has(form)) addForm(form, base);
  }
  const parts = wordnet.parts.get(base) ?? 0;
  for (const [kind, spell] of ENDINGS) {
    if (!(parts & KIND_PARTS[kind])) continue;
    for (const form of new Set(spell(base))) {
      if (form === base || !words.has(form) || headwords.has(form)) continue;
      if (isFormOf(form, base, kind)) addForm(form, base);
    }
  }
}
let pairs = 0;
const missed: string[] = [];
for (const [form, bases] of forms) {
  const named = new Set(formHints(form, index, table).map((hint) => hint.base));
  for (const base of bases) {
    pairs++;
    if (!named.has(base)) missed.push(`${form} (${base})`);
  }
}

const percent = (part: number, whole: number) => ((100 * part) / whole).toFixed(1);
console.log(
  `misread base words that get a form hint: ${misreadHinted.length} of ${misread.length}, ` +
    `${percent(misreadHinted.length, misread.length)} % (goal: at most 5 %)`,
);
console.log(`  ${misreadHinted.join(', ')}`);
console.log(
  `forms of the headwords that get their hint: ${pairs - missed.length} of ${pairs}, ` +
    `${percent(pairs - missed.length, pairs)} % (goal: at least 98 %)`,
);
console.log(`  missed: ${missed.slice(0, 400).join(', ')}`);
const shown = REVIEWED.filter((w) => headwords.has(w))
  .map((w) => {
    const hints = formHints(w, index, table);
    return hints.length === 0
      ? null
      : `${w}: ${hints.map((h) => `${h.kind} of ${h.base}`).join(', ')}`;
  })
  .filter((line) => line !== null);
console.log(`the review's words with a hint: ${shown.join('; ') || 'none'}`);
