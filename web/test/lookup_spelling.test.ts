// "Did you mean": the shared case table, the index against a plain scan over
// full-scale synthetic keys, and input that must neither hang nor throw.
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { prepareEnglishOrder } from '../src/lookup/english_order';
import type { EnglishEntry } from '../src/lookup/records';
import { buildSpellingIndex, didYouMean } from '../src/lookup/spelling';
import { buildWordIndex, lookupKey } from '../src/lookup/word_index';
import { generate } from '../tools/synth';

const hints = JSON.parse(
  readFileSync(new URL('../../tests/lookup_hints.json', import.meta.url), 'utf8'),
) as {
  spelling: { english: EnglishEntry[]; cases: { query: string; keys: string[]; why: string }[] };
};

const order = prepareEnglishOrder(buildWordIndex(hints.spelling.english));
const index = buildSpellingIndex(order);
const offered = (query: string, limit?: number) =>
  didYouMean(index, query, limit).map((position) => order[position]);

test('misspellings offer the keys of the case table, best first', () => {
  assert.ok(hints.spelling.cases.length > 0);
  for (const { query, keys, why } of hints.spelling.cases) {
    assert.deepEqual(offered(query), keys, `${why}: ${JSON.stringify(query)}`);
  }
});

test('the limit cuts the same ranking', () => {
  const all = offered('bost', 100);
  assert.equal(all.length, 9);
  for (const limit of [0, 1, 3, 5]) assert.deepEqual(offered('bost', limit), all.slice(0, limit));
  assert.deepEqual(offered('bost', -1), []);
  assert.deepEqual(offered('bost', Number.NaN), []);
});

// Textbook restricted Damerau–Levenshtein over code points, for the scan the
// index must agree with.
function distance(a: string, b: string): number {
  const s = Array.from(a);
  const t = Array.from(b);
  const d = Array.from({ length: s.length + 1 }, (_, i) =>
    Array.from({ length: t.length + 1 }, (_, j) => (i === 0 ? j : j === 0 ? i : 0)),
  );
  for (let i = 1; i <= s.length; i++) {
    for (let j = 1; j <= t.length; j++) {
      const cost = s[i - 1] === t[j - 1] ? 0 : 1;
      d[i][j] = Math.min(d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost);
      if (i > 1 && j > 1 && s[i - 1] === t[j - 2] && s[i - 2] === t[j - 1])
        d[i][j] = Math.min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[s.length][t.length];
}

test('the index offers every key a full scan finds within reach, nearest first', () => {
  const keys = prepareEnglishOrder(buildWordIndex(generate(1).english));
  const big = buildSpellingIndex(keys);
  let seed = 7;
  const random = (n: number) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const letters = 'abcdefghijklmnopqrstuvwxyz -';
  let offers = 0;
  for (let round = 0; round < 60; round++) {
    // A key with one to three random edits, some of them swaps.
    let query = Array.from(keys[random(keys.length)]);
    for (let edits = 1 + random(3); edits > 0; edits--) {
      const at = random(query.length + 1);
      const letter = letters[random(letters.length)];
      const kind = random(4);
      if (kind === 0) query.splice(at, 0, letter);
      else if (kind === 1) query.splice(at, 1);
      else if (kind === 2) query.splice(at, 1, letter);
      else if (at + 1 < query.length) [query[at], query[at + 1]] = [query[at + 1], query[at]];
    }
    const text = lookupKey(query.join(''));
    query = Array.from(text);
    if (!/\p{Script=Latin}/u.test(text)) continue;
    const reach = query.length <= 4 ? 1 : 2;
    const found = didYouMean(big, text, keys.length);
    offers += found.length;
    const distances = found.map((p) => distance(text, keys[p]));
    const expected = keys.filter(
      (key) =>
        Math.abs(Array.from(key).length - query.length) <= reach && distance(text, key) <= reach,
    );
    assert.deepEqual(
      found.map((p) => keys[p]).sort(),
      expected.sort(),
      `keys within ${reach} of ${JSON.stringify(text)}`,
    );
    assert.deepEqual(
      distances,
      [...distances].sort((a, b) => a - b),
      JSON.stringify(text),
    );
  }
  assert.ok(offers >= 30, `${offers} offers`);
});

test('long, pasted and broken input answers at once without throwing', () => {
  const paragraph =
    'I will recieve the letter tommorow.\n\tIt was seperate from the goverment, definately. ';
  const queries = [
    'a'.repeat(10_000),
    'recieve '.repeat(1_250),
    'ကစၢ်'.repeat(2_500),
    paragraph.repeat(100),
    '\u0000\u0001\u001f\u007f',
    'reci\ud800eve',
    '\udc00recieve',
    'receiv\ud83d',
    '\u200brecieve\u200b',
    '🙂',
    'b🙂st',
  ];
  const keys = prepareEnglishOrder(buildWordIndex(generate(3).english));
  const big = buildSpellingIndex(keys);
  for (const query of queries) {
    for (const target of [index, big]) {
      const found = didYouMean(target, query);
      assert.ok(found.length <= 5, JSON.stringify(query.slice(0, 20)));
      for (const position of found) assert.ok(position >= 0 && position < target.keys.length);
    }
  }
  // A lone surrogate is one more edit, as any other character.
  assert.deepEqual(offered('rec\ud800ieve'), ['receive', 'relieve']);
  assert.deepEqual(offered('b🙂st'), ['best', 'bust']);
  assert.deepEqual(didYouMean(buildSpellingIndex([]), 'recieve'), []);
});
