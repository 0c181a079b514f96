// Karen slips: the records a Karen query with a slipped sign or letter most
// likely meant, over real Sgaw Karen words (the case table
// tests/lookup_hints.json), and the indexed walk held against a plain distance over
// every record on random dictionaries.
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc from 'fast-check';
import { karenForm, karenForms } from '../src/lookup/karen_form';
import { buildKarenSlipIndex, karenSlips } from '../src/lookup/karen_slips';
import type { KarenEntry } from '../src/lookup/records';

interface SlipCase {
  query: string;
  repeat?: number;
  records: number[];
  why: string;
}
const table = JSON.parse(
  readFileSync(new URL('../../tests/lookup_hints.json', import.meta.url), 'utf8'),
).karen_slips as { karen: KarenEntry[]; cases: SlipCase[] };
const forms = karenForms(table.karen.map((entry) => entry.karen));
const index = buildKarenSlipIndex(forms);

test('slips over real words: marks before letters, by cost then file order, bad input safe', () => {
  assert.ok(table.cases.length > 0);
  for (const { query, repeat, records, why } of table.cases) {
    const q = query.repeat(repeat ?? 1);
    assert.deepEqual(karenSlips(index, q), records, `${why}: ${JSON.stringify(query)}`);
    // A limit keeps the head of the same list.
    for (const limit of [0, 1, 2])
      assert.deepEqual(
        karenSlips(index, q, limit),
        records.slice(0, limit),
        `${why}, limit ${limit}`,
      );
  }
});

const MARK =
  /[\u102b-\u103e\u1056-\u1059\u105e-\u1060\u1062-\u1064\u1067-\u106d\u1071-\u1074\u1082-\u108d\u108f\u109a-\u109d]/;

test('every word with any one mark left out finds itself when no record contains the query', () => {
  let tried = 0;
  table.karen.forEach(({ karen }, position) => {
    const chars = Array.from(karen.trim());
    chars.forEach((c, k) => {
      if (!MARK.test(c)) return;
      const query = [...chars.slice(0, k), ...chars.slice(k + 1)].join('');
      const form = karenForm(query);
      if (form === '' || forms.some((f) => f.includes(form))) return;
      tried++;
      assert.ok(karenSlips(index, query).includes(position), `${query} finds ${karen}`);
    });
  });
  assert.ok(tried >= 100, `${tried} queries`);
});

test('the reach stops at 4, however many letters the query has', () => {
  // Marks left out from the front of a phrase, each costing 1. A space is a
  // letter: 9 and 19 letters, where 1 + letters / 2 alone would reach 5 and 10.
  const phrase = 'တၢ်ဘျုးဒိၣ်မး ကစၢၢ်ပျိၢ်ခိၣ်';
  const withoutMarks = (text: string, count: number) => {
    let left = count;
    return Array.from(text)
      .filter((c) => !(MARK.test(c) && left-- > 0))
      .join('');
  };
  for (const text of [phrase, `${phrase} ${phrase}`]) {
    const one = buildKarenSlipIndex(karenForms([text]));
    assert.deepEqual(karenSlips(one, withoutMarks(text, 4)), [0], `4 marks off ${text}`);
    assert.deepEqual(karenSlips(one, withoutMarks(text, 5)), [], `5 marks off ${text}`);
  }
});

test('lone surrogates and long input answer without a throw; 64 code points are compared', () => {
  for (const query of ['\ud800', '\udc00ကပၤ', 'ကပ\ud800ၤ', '\ud83dကပၤ', 'ကပၤ\ud800'.repeat(3000)])
    assert.doesNotThrow(() => karenSlips(index, query), JSON.stringify(query.slice(0, 8)));
  // A lone surrogate is one character: a letter slip in a three-letter query.
  assert.deepEqual(karenSlips(index, 'ကပ\ud800ၤ'), [4]);
  assert.deepEqual(karenSlips(buildKarenSlipIndex([]), 'ကပၤ'), []);
  // 64 code points are compared, 65 are not.
  const long = 'ကပီၤ'.repeat(16);
  const withLong = buildKarenSlipIndex(karenForms(['ကပီၤ', long]));
  assert.deepEqual(karenSlips(withLong, long), [1]);
  assert.deepEqual(karenSlips(withLong, long + 'က'), []);
});

// The distance the index stands for, over every record with no index: a mark
// (combining sign) left out, added or swapped for a mark costs 1, any other
// character 2; a record counts at the lower of its whole form and a beginning
// that ends on the query's last code point matched; reach 1 + letters / 2, at
// most 4; records of one form together, first by file order.
function plainSlips(forms: readonly string[], query: string, limit = 5): number[] {
  const q = Array.from(karenForm(query).trim(), (c) => c.codePointAt(0)!);
  if (q.length === 0 || q.length > 64) return [];
  const isMark = (c: number) => MARK.test(String.fromCodePoint(c));
  const weight = (c: number) => (isMark(c) ? 1 : 2);
  const reach = Math.min(4, 1 + Math.floor(q.filter((c) => !isMark(c)).length / 2));
  const n = q.length;
  const costs = forms.map((form) => {
    const f = Array.from(form, (c) => c.codePointAt(0)!);
    let column = [0];
    for (let i = 1; i <= n; i++) column.push(column[i - 1] + weight(q[i - 1]));
    let best = Infinity;
    for (let j = 1; j <= f.length; j++) {
      if (f[j - 1] === q[n - 1]) best = Math.min(best, column[n - 1]);
      const next = [column[0] + weight(f[j - 1])];
      for (let i = 1; i <= n; i++) {
        const swap = q[i - 1] === f[j - 1] ? 0 : isMark(q[i - 1]) && isMark(f[j - 1]) ? 1 : 2;
        next.push(
          Math.min(
            column[i] + weight(f[j - 1]),
            next[i - 1] + weight(q[i - 1]),
            column[i - 1] + swap,
          ),
        );
      }
      column = next;
    }
    return Math.min(best, column[n]);
  });
  const first = forms.map((form) => forms.indexOf(form));
  return forms
    .map((_, position) => position)
    .filter((position) => costs[position] <= reach)
    .sort((a, b) => costs[a] - costs[b] || first[a] - first[b] || a - b)
    .slice(0, limit);
}

test('the index answers as a plain distance over every record', () => {
  const piece = fc.constantFrom(
    ...['က', 'ကစ', 'ပ', 'ၦ', 'တ', 'ဒ', 'ိ', 'ီ', 'ု', 'ျ', 'ွ', 'ှ', 'ၤ', 'ၢ', '်', 'ၣ', 'ံ', 'း'],
    ...['ကပီၤ', 'ပစိၤ', 'တၢ်', 'ဒံး', 'ကစၢၢ်ပျိၢ်', ' ', 'x', 'A', '\u0000', '\u200b', 'ၥ', '၀'],
    // Two code points that share their first unit, and that unit alone.
    ...['😀', '😃', '\ud83d', '\udc00'],
  );
  const text = fc.array(piece, { maxLength: 9 }).map((pieces) => pieces.join(''));
  fc.assert(
    fc.property(
      fc.array(text, { maxLength: 40 }),
      fc.array(text, { minLength: 1, maxLength: 8 }),
      fc.integer({ min: 1, max: 8 }),
      (texts, queries, limit) => {
        // Repeated and extended texts, as dictionaries have them, longer ones first too.
        const all = [...texts.slice(0, 5).map((t) => t + 'ၤ'), ...texts, ...texts.slice(0, 5)];
        const allForms = karenForms(all);
        const built = buildKarenSlipIndex(allForms);
        // And queries a sign or two short of a record, at the edge of reach.
        const cut = all.slice(0, 8).flatMap((t) => [t.slice(0, -1), t.slice(0, -2), t.slice(1)]);
        for (const query of [...queries, ...cut])
          assert.deepEqual(
            karenSlips(built, query, limit),
            plainSlips(allForms, query, limit),
            JSON.stringify({ query, all }),
          );
      },
    ),
    { numRuns: 300 },
  );
});
