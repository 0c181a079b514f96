// English matching and ordering: query tables over keys from the dictionary,
// the collation order of the characters keys hold, its independence from the
// system locale, and the proof that filtering the prepared order, or narrowing
// the last matches as a query is typed, equals a per-query sort.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { buildWordIndex, type WordIndex } from '../src/lookup/word_index';
import {
  matchEnglish as matchPositions,
  prepareEnglishOrder,
  type EnglishMatches,
} from '../src/lookup/english_order';

const keysOf = (matches: EnglishMatches) => Array.from(matches.rows, (i) => matches.order[i]);
const matchEnglish = (order: readonly string[], query: string) =>
  keysOf(matchPositions(order, query));
// The query typed a character at a time, each step narrowing the last matches.
function typed(order: readonly string[], query: string): string[] {
  let matches: EnglishMatches | undefined;
  for (const character of query)
    matches = matchPositions(order, (matches?.query ?? '') + character, matches);
  return matches === undefined ? [...order] : keysOf(matches);
}

function indexOf(keys: readonly string[]): WordIndex {
  return buildWordIndex(
    keys.map((word) => ({ word: word + ' ', verb: '', meaning: '', const: ' ', source: '' })),
  );
}

// Keys named in the dictionary's own examples, deliberately out of order.
const fixtureKeys = [
  'water table',
  "x'mas",
  'lighthouse',
  'abbot',
  '\u1037honour',
  'zoology',
  'alight',
  'to keep tab on',
  'acceptable',
  '(affect) materially',
  'xchromosome',
  'abandon / abandonment',
  'lighten',
  'a bone to pick',
  '\u103estare',
  'time-honoured',
  'x-ray',
  'delight',
  'light',
  'aback',
  'wabble / wobble',
  'honor / honour',
  'accountable',
  'blight',
  'zoo',
  'lightning',
  'abase',
  'x',
  '(a name) to conjure with',
  'dishonour',
  'vulnerable',
  'cast light on',
  'lightly',
  'xantheine',
  'abyss',
  'bear (lightly) (heavily) (up) on',
  'accountability',
  '\u103estain',
  'unenlightened',
  'lighter',
  'a',
  'box',
  'god',
];
const order = prepareEnglishOrder(indexOf(fixtureKeys));

test('queries list the exact key, then keys beginning with it, then the rest, each in collation order', () => {
  const rows: [string, string[]][] = [
    [
      'ab',
      [
        'aback',
        'abandon / abandonment',
        'abase',
        'abbot',
        'abyss',
        'acceptable',
        'accountability',
        'accountable',
        'to keep tab on',
        'vulnerable',
        'wabble / wobble',
        'water table',
      ],
    ],
    [
      'AB',
      [
        'aback',
        'abandon / abandonment',
        'abase',
        'abbot',
        'abyss',
        'acceptable',
        'accountability',
        'accountable',
        'to keep tab on',
        'vulnerable',
        'wabble / wobble',
        'water table',
      ],
    ],
    ['x', ['x', 'x-ray', "x'mas", 'xantheine', 'xchromosome', 'box']],
    ['honour', ['dishonour', 'honor / honour', '\u1037honour', 'time-honoured']],
    [
      'light',
      [
        'light',
        'lighten',
        'lighter',
        'lighthouse',
        'lightly',
        'lightning',
        'alight',
        'bear (lightly) (heavily) (up) on',
        'blight',
        'cast light on',
        'delight',
        'unenlightened',
      ],
    ],
    ['god', ['god']],
    ['ab ', ['to keep tab on']],
    ['xyz', []],
    [
      'a',
      [
        'a',
        'a bone to pick',
        'aback',
        'abandon / abandonment',
        'abase',
        'abbot',
        'abyss',
        'acceptable',
        'accountability',
        'accountable',
        'alight',
        '(a name) to conjure with',
        '(affect) materially',
        'bear (lightly) (heavily) (up) on',
        'cast light on',
        'to keep tab on',
        'vulnerable',
        'wabble / wobble',
        'water table',
        'x-ray',
        "x'mas",
        'xantheine',
        '\u103estain',
        '\u103estare',
      ],
    ],
  ];
  for (const [query, expected] of rows)
    assert.deepEqual(matchEnglish(order, query), expected, JSON.stringify(query));
});

test('the empty query lists every key in collation order', () => {
  assert.deepEqual(matchEnglish(order, ''), [
    '(a name) to conjure with',
    '(affect) materially',
    'a',
    'a bone to pick',
    'aback',
    'abandon / abandonment',
    'abase',
    'abbot',
    'abyss',
    'acceptable',
    'accountability',
    'accountable',
    'alight',
    'bear (lightly) (heavily) (up) on',
    'blight',
    'box',
    'cast light on',
    'delight',
    'dishonour',
    'god',
    'honor / honour',
    '\u1037honour',
    'light',
    'lighten',
    'lighter',
    'lighthouse',
    'lightly',
    'lightning',
    'time-honoured',
    'to keep tab on',
    'unenlightened',
    'vulnerable',
    'wabble / wobble',
    'water table',
    'x',
    'x-ray',
    "x'mas",
    'xantheine',
    'xchromosome',
    'zoo',
    'zoology',
    '\u103estain',
    '\u103estare',
  ]);
});

test("space, then - , ! ? . ' ( ) [ ] /, then digits, then letters, whatever order the keys came in", () => {
  const sorted = [
    'x',
    'x y',
    'x-',
    'x,',
    'x!',
    'x?',
    'x.',
    "x'",
    'x(',
    'x)',
    'x[',
    'x]',
    'x/',
    'x0',
    'x7',
    'xa',
    'xB',
    'xc',
  ];
  const shuffled = [...sorted].reverse();
  shuffled.push(...shuffled.splice(0, 7));
  assert.deepEqual(
    prepareEnglishOrder(indexOf(shuffled)),
    sorted.map((key) => key.toLowerCase()),
  );
});

// The system locale must not reach the order: Danish sorts "aa" after "z" and
// Swedish "\u00e4" after "z"; the POSIX variant that WebKit takes under LANG=C
// puts "'" before "-" (Node maps C to en-US, so that case is checked in the
// real engine by the end-to-end suite).
test('the order is the same under any system locale', () => {
  const keys = ['z', "x'mas", 'aa', '\u00e4b', 'x-ray', 'ab', 'ac'];
  const expected = ['aa', 'ab', '\u00e4b', 'ac', 'x-ray', "x'mas", 'z'];
  const script =
    `import { buildWordIndex } from "./src/lookup/word_index.ts";` +
    `import { prepareEnglishOrder } from "./src/lookup/english_order.ts";` +
    `const keys = ${JSON.stringify(keys)};` +
    `const index = buildWordIndex(keys.map((word) => ({ word, verb: "", meaning: "", const: "", source: "" })));` +
    `console.log(JSON.stringify(prepareEnglishOrder(index)));`;
  for (const lang of ['da_DK.UTF-8', 'sv_SE.UTF-8', 'C.UTF-8', 'en_US.UTF-8']) {
    const env = { ...process.env, LANG: lang, LC_ALL: lang };
    const out = execFileSync(
      process.execPath,
      ['--import', 'tsx', '--input-type=module', '-e', script],
      {
        cwd: new URL('..', import.meta.url),
        env,
        encoding: 'utf8',
      },
    );
    assert.deepEqual(JSON.parse(out), expected, lang);
  }
});

// The ordering as first stated: keep the keys containing q, then sort them with
// the exact/prefix rules and English collation.
function sortedPerQuery(keys: readonly string[], query: string): string[] {
  const q = query.toLowerCase();
  return keys
    .filter((key) => key.includes(q))
    .sort((a, b) => {
      if (a === q) return -1;
      if (b === q) return 1;
      const pa = a.startsWith(q);
      const pb = b.startsWith(q);
      if (pa !== pb) return pa ? -1 : 1;
      return a.localeCompare(b, 'en');
    });
}

function mulberry32(seed: number): () => number {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

test('filtering the prepared order equals sorting the kept keys per query', () => {
  const fixtureIndex = indexOf(fixtureKeys);
  const fixtureOrder = prepareEnglishOrder(fixtureIndex);
  for (const query of ['', 'a', 'ab', 'x', 'honour', 'light', 'o', ' ', '(', '\u1037', 'zz']) {
    const expected = sortedPerQuery([...fixtureIndex.keys()], query);
    assert.deepEqual(matchEnglish(fixtureOrder, query), expected, query);
    assert.deepEqual(typed(fixtureOrder, query), expected, query);
  }

  // Random keys over the characters that occur in keys, plus pairs that collate
  // equal (precomposed and decomposed accents) to exercise the stable ties.
  const pieces = [
    ...'abcdeilnorstxyz',
    ' ',
    '-',
    ',',
    '!',
    '?',
    '.',
    "'",
    '(',
    ')',
    '[',
    ']',
    '/',
    '0',
    '7',
    '\u1037',
    '\u103e',
    '\u1000',
    '\u00e9',
    'e\u0301',
    '\u00c5'.toLowerCase(),
    'a\u030a',
    'ab',
    'ab ',
  ];
  const random = mulberry32(20261215);
  const pick = () => pieces[Math.floor(random() * pieces.length)];
  for (let round = 0; round < 20; round++) {
    const keys: string[] = [];
    for (let i = 0; i < 300; i++) {
      let key = '';
      const length = 1 + Math.floor(random() * 8);
      for (let j = 0; j < length; j++) key += pick();
      keys.push(key.trim() === '' ? 'q' + key : key);
    }
    const index = indexOf(keys);
    const prepared = prepareEnglishOrder(index);
    const queries = ['', pick(), pick() + pick(), keys[Math.floor(random() * keys.length)].trim()];
    for (const query of queries) {
      const expected = sortedPerQuery([...index.keys()], query);
      assert.deepEqual(matchEnglish(prepared, query), expected, JSON.stringify(query));
      assert.deepEqual(typed(prepared, query), expected, `typed ${JSON.stringify(query)}`);
    }
  }
});
