// The desktop search's answers (src/lookup/desktop_search.ts): the views'
// matches by the query's script over the end-to-end fixture dictionary, the
// window's hints after them (tests/lookup_hints.json), and what is shown for
// an id, cut by characters. The provider's own tests ask the real process
// over D-Bus (search/tests/search_provider_test.py).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import {
  characterCount,
  cutText,
  DESCRIPTION_LIMIT,
  findResults,
  joinTerms,
  prepareSearchData,
  prepareStep,
  resultMeta,
} from '../src/lookup/desktop_search';
import { matchEnglish } from '../src/lookup/english_order';
import { karenForm } from '../src/lookup/karen_form';
import { matchKaren } from '../src/lookup/karen_match';
import type { EnglishEntry, KarenEntry } from '../src/lookup/records';
import { formTable, readWordSources } from '../build/word_forms';

const readJson = (path: string) =>
  JSON.parse(readFileSync(new URL(`../../tests/${path}`, import.meta.url), 'utf8'));

const fixture = prepareSearchData(
  readJson('e2e/fixture-data/cenglishtokaren.json'),
  readJson('e2e/fixture-data/karentoenglish.json'),
  {},
);
const ids = (terms: string[], data = fixture, limit?: number) =>
  findResults(data, terms, limit).map((result) => result.id);
const en = (...keys: string[]) => keys.map((key) => `en:${key}`);

test("answers are the matches of the query's view first, in its order", () => {
  const rows: [string[], string[]][] = [
    [
      ['light'],
      en(
        'light',
        'lighten',
        'lighter',
        'alight',
        'blight',
        'cast light on',
        'delight',
        'unenlightened',
      ),
    ],
    [['HONOUR'], en('dishonour', 'honor / honour', '\u1037honour', 'time-honoured')],
    [['x'], en('x', 'x-ray', "x'mas", 'xantheine', 'xchromosome')],
    [[' cast\t', '', '\nlight  '], en('cast light on')],
    [['ကစၢၢ်'], ['ksw:1', 'ksw:2', 'ksw:3', 'ksw:4', 'ksw:5']],
    // Duplicates stay separate records, in file order.
    [['ဒံး'], ['ksw:6', 'ksw:9', 'ksw:10', 'ksw:11', 'ksw:12', 'ksw:13']],
    // English text in a Karen record comes after the English keys.
    [['sugar'], ['ksw:8']],
    // A reading in Latin letters: the Karen records it begins, "By sound",
    // after the matches of both views.
    [['Pah Soh'], ['ksw:14', 'ksw:15']],
    [
      ['d'],
      [
        ...en(
          'delight',
          'demigod',
          'dishonour',
          'abandon / abandonment',
          'god',
          'time-honoured',
          'unenlightened',
        ),
        'ksw:8',
        'ksw:10',
        'ksw:12',
      ],
    ],
    // Myanmar script in an English key comes after the Karen records.
    [['\u1037'], ['ksw:3', 'ksw:5', 'ksw:6', 'en:\u1037honour']],
    [['light ကစၢၢ်'], []],
    [['zebra'], []],
    [[], []],
    [['', ' '], []],
    // Nothing the matching can see: no record "contains" it.
    [['\u200b'], []],
    [['\u200b', '\u2060\ufeff'], []],
    [['a'.repeat(10000)], []],
    // A control character is a slip like any other: "did you mean" offers
    // the keys within two edits.
    [['li\u0001ght'], en('light', 'alight', 'blight')],
  ];
  for (const [terms, expected] of rows) {
    assert.deepEqual(ids(terms), expected, JSON.stringify(terms).slice(0, 40));
  }
  const a = findResults(fixture, ['a']);
  assert.equal(a.length, 10);
  assert.deepEqual(a[0], { id: 'en:a', exact: true });
  assert.equal(a[1].exact, false);
  assert.equal(a[9].id, 'en:(a name) to conjure with');
  assert.deepEqual(
    findResults(fixture, ['ပစိၤ']).map((result) => result.exact),
    [true, true],
  );
});

// Each section's small dictionary, and for each case the entries the window
// offers beside its matches: the answer holds the direct matches first, then
// those offers. (Their order across kinds is the session test's.)
test('the hints follow the matches as the window offers them', () => {
  const table = readJson('lookup_hints.json') as Record<
    string,
    { english: EnglishEntry[]; karen: KarenEntry[]; cases: HintCase[] }
  >;
  // The word forms of each section's dictionary, as the build makes them.
  const sources = readWordSources();
  for (const kind of ['forms', 'spelling', 'karen_slips', 'inside', 'sound']) {
    const section = table[kind];
    const forms = formTable(section.english, sources);
    const data = prepareSearchData(section.english, section.karen, forms);
    for (const { query, hints, keys, records } of section.cases) {
      const offered = [
        ...new Set([...(hints ?? []).map(([key]) => key), ...(keys ?? [])].map((k) => `en:${k}`)),
        ...(records ?? []).map((record) => `ksw:${record}`),
      ];
      const q = joinTerms([query]).toLowerCase();
      const direct = [
        ...Array.from(matchEnglish(data.order, q).rows, (row) => `en:${data.order[row]}`),
        ...(karenForm(q) === ''
          ? []
          : Array.from(matchKaren(data.karen, q).rows, (r) => `ksw:${r}`)),
      ];
      const answer = ids([query], data, 100);
      if (q === '') {
        assert.deepEqual(answer, [], kind);
        continue;
      }
      const message = `${kind}: ${JSON.stringify(query).slice(0, 40)} gives ${answer.join(', ')}`;
      assert.deepEqual(new Set(answer.slice(0, direct.length)), new Set(direct), message);
      // "Did you mean" and the slips are offered only while the view lists nothing.
      const ownView = /[\u1000-\u109f]/.test(q) ? 'ksw:' : 'en:';
      if (kind !== 'forms' && kind !== 'inside' && direct.some((id) => id.startsWith(ownView)))
        continue;
      const after = answer.slice(direct.length);
      for (const id of offered.slice(0, 5)) {
        assert.ok(direct.includes(id) || after.includes(id), `${message}: no ${id}`);
      }
    }
  }
});

interface HintCase {
  query: string;
  hints?: [string, string][];
  keys?: string[];
  records?: number[];
}

test('the indexes made ahead change no answer', () => {
  const data = prepareSearchData(
    readJson('e2e/fixture-data/cenglishtokaren.json'),
    readJson('e2e/fixture-data/karentoenglish.json'),
    {},
  );
  let steps = 0;
  while (prepareStep(data)) steps++;
  assert.ok(steps > 0);
  assert.equal(prepareStep(data), false);
  for (const query of ['light', 'li\u0001ght', 'ကပီၤ', 'ကစၢ', 'mosquito']) {
    assert.deepEqual(ids([query], data), ids([query]), query);
  }
});

test('metas show the headword and its meanings, or the Karen text and its gloss', () => {
  const rows: [string, string, string][] = [
    [
      'en:abandon / abandonment',
      'abandon / abandonment',
      '(v.t. / n.) (တၢ်) fixture one : (တၢ်) fixture two',
    ],
    ['en:god', 'God', '(n.) fixture gloss God printed · (n) fixture gloss God list'],
    ['en:zoo', 'zoo', '(n.) fixture gloss zoo line one line two'],
    ['ksw:14', 'ပစိၤ', 'a mosquito; a biting insect that can transmit malaria'],
    ['ksw:18', 'လၢ ထီ', 'fixture gloss wrapped'],
    ['ksw:7', 'ခဲ', ''],
  ];
  for (const [id, name, description] of rows) {
    assert.deepEqual(resultMeta(fixture, id), { id, name, description });
  }
  // Five records of "light": cut near 120 characters, ending in the ellipsis.
  const light = resultMeta(fixture, 'en:light')!.description;
  assert.ok(light.startsWith('(v .t.) fixture gloss light one · (v .i.) fixture gloss light two'));
  assert.ok(light.endsWith('…'));
  assert.ok(light.length <= DESCRIPTION_LIMIT);
  for (const id of [
    '',
    'en:',
    'en:zebra',
    'en:God',
    'ksw:',
    'ksw:19',
    'ksw:01',
    'ksw:-1',
    'ksw:1x',
    'ksw:1e1',
    'ksw:99999999999',
    'light',
    'x'.repeat(10000),
  ]) {
    assert.equal(resultMeta(fixture, id), null, id.slice(0, 20));
  }
});

// Karen text takes several code units per character (here four: a consonant
// with a medial and two signs): the description holds records up to the
// character limit, and ends in "…" when it leaves any out.
test('descriptions are cut by characters as seen', () => {
  const letter = '\u1000\u103b\u1037\u103a';
  const gloss = letter.repeat(15);
  const record = (meaning: string, verb = 'n') => ({
    word: 'k',
    verb,
    meaning,
    const: '',
    source: '',
  });
  const eight = prepareSearchData(Array(8).fill(record(gloss)), [], {});
  const description = resultMeta(eight, 'en:k')!.description;
  assert.equal(description, `${`(n) ${gloss} · `.repeat(5)}(n) ${letter.repeat(5)}…`);
  assert.equal(characterCount(description, 1000), DESCRIPTION_LIMIT);
  // Fewer records than fit are all shown, with no ellipsis; keys merge as the
  // page files them.
  const two = prepareSearchData([record(gloss), { ...record(gloss, ''), word: ' K ' }], [], {});
  assert.equal(resultMeta(two, 'en:k')!.description, `(n) ${gloss} · ${gloss}`);
  assert.equal(resultMeta(two, 'en:k')!.name, 'k');
});

test('terms join on one line, and a cut keeps whole characters', () => {
  assert.equal(joinTerms(['cast', 'light', 'on']), 'cast light on');
  assert.equal(joinTerms([' cast\t', '', '\nlight  on ']), 'cast light on');
  assert.equal(joinTerms(['', '\u3000']), '');
  assert.equal(cutText('short', 120), 'short');
  assert.equal(cutText('x'.repeat(120), 120), 'x'.repeat(120));
  assert.equal(cutText('x'.repeat(130), 120), `${'x'.repeat(119)}…`);
  // "e" with a combining acute is one character of two code points.
  assert.equal(cutText('e\u0301'.repeat(50), 10), `${'e\u0301'.repeat(9)}…`);
  // A cut right after a space leaves no space before the ellipsis.
  assert.equal(cutText('abc def ghi', 5), 'abc…');
  assert.equal(characterCount('\u1000\u103b\u1037\u103a\u1005', 10), 2);
  assert.equal(characterCount('x'.repeat(500), 120), 121);
});
