// The synthetic data generator: the counts, group sizes and irregularities of
// the full dictionary, files that pass the build's checks, and the same bytes
// for the same seed; Karen text that shapes as real text does.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { before, test } from 'node:test';
import { checkDataFile } from '../build/data';
import { DATA_FILES } from '../build/paths';
import { buildWordIndex } from '../src/lookup/word_index';
import { SHAPERS, withDottedCircle } from './helpers/shape';
import {
  generate,
  GROUP_SIZES,
  SOURCE_TITLE,
  type SyntheticData,
  writeSynthetic,
} from '../tools/synth';

let data: SyntheticData;
before(() => {
  data = generate(1);
});

test('English records: 20,166 under 14,745 keys with the full group sizes', () => {
  assert.equal(data.english.length, 20_166);
  const index = buildWordIndex(data.english);
  assert.equal(index.size, 14_745);
  const sizes = new Map<number, number>();
  for (const records of index.values())
    sizes.set(records.length, (sizes.get(records.length) ?? 0) + 1);
  assert.deepEqual(
    [...sizes].sort((a, b) => a[0] - b[0]),
    GROUP_SIZES,
  );
});

test('English records: two runs in their styles, with the irregular headwords', () => {
  const first = data.english.slice(0, 13_825);
  const second = data.english.slice(13_825);
  assert.ok(
    first.every(
      (e) => e.source === SOURCE_TITLE && e.meaning.endsWith(' ') && e.const.endsWith(' '),
    ),
  );
  assert.ok(second.every((e) => e.source === '' && e.const === ' ' && /^\(.+\)$/.test(e.verb)));
  const words = data.english.map((e) => e.word);
  assert.equal(words.filter((w) => w.endsWith('  ')).length, 2);
  assert.equal(words.filter((w) => !w.endsWith(' ')).length, 1);
  assert.equal(words.filter((w) => /[A-Z]/.test(w)).length, 111);
  assert.equal(words.filter((w) => /^[\u1037\u103E]/.test(w)).length, 3);
  assert.ok(words.filter((w) => w.includes(' / ')).length >= 1_000);
  assert.ok(words.some((w) => /\[[sz]\]/.test(w)) && words.some((w) => w.startsWith('(')));
  assert.ok(!words.some((w) => /^\s/.test(w)));
});

test('Karen records and the headword object', () => {
  const { karen, dictionary } = data;
  assert.equal(karen.length, 6_342);
  assert.equal(karen.filter((e) => / $/.test(e.karen) && !/  $/.test(e.karen)).length, 3_038);
  assert.equal(karen.filter((e) => /  $/.test(e.karen)).length, 3);
  const counts = new Map<string, number>();
  for (const e of karen) counts.set(e.karen, (counts.get(e.karen) ?? 0) + 1);
  assert.equal([...counts.values()].filter((n) => n === 2).length, 8);
  assert.deepEqual(karen[2547], karen[2550]);
  assert.equal(karen.filter((e) => e.karen.includes('\n')).length, 2);
  assert.ok(karen.filter((e) => e.english.includes('\n')).length > 1_000);
  assert.deepEqual([karen[47].english, karen[48].english], ['', '']);
  assert.equal(Object.keys(dictionary).length, 6_342);
});

test('written files pass the build checks, are near full size and repeat for a seed', () => {
  const a = mkdtempSync(join(tmpdir(), 'lexivane-synth-'));
  const b = mkdtempSync(join(tmpdir(), 'lexivane-synth-'));
  try {
    writeSynthetic(a, 1);
    writeSynthetic(b, 1);
    const near: Record<string, number> = {
      'cenglishtokaren.json': 4_526_560,
      'karentoenglish.json': 910_179,
      'dictionary.json': 587_981,
    };
    for (const name of DATA_FILES) {
      const bytes = readFileSync(join(a, name));
      checkDataFile(name, bytes);
      assert.deepEqual(bytes, readFileSync(join(b, name)), `${name} is deterministic`);
      assert.ok(Math.abs(bytes.length / near[name] - 1) < 0.1, `${name}: ${bytes.length} bytes`);
    }
  } finally {
    for (const dir of [a, b]) rmSync(dir, { recursive: true, force: true });
  }
});

test('a scale multiplies every count and keeps the group sizes', () => {
  const scaled = generate(1, 2);
  assert.equal(scaled.english.length, 2 * 20_166);
  const sizes = new Map<number, number>();
  for (const records of buildWordIndex(scaled.english).values())
    sizes.set(records.length, (sizes.get(records.length) ?? 0) + 1);
  assert.deepEqual(
    [...sizes].sort((a, b) => a[0] - b[0]),
    GROUP_SIZES.map(([size, n]) => [size, 2 * n]),
  );
  assert.equal(scaled.karen.length, 2 * 6_342);
  assert.equal(Object.keys(scaled.dictionary).length, 2 * 6_342);
  assert.throws(() => generate(1, 0), RangeError);
});

test('Karen text is made of real syllables: Padauk shapes none of it with a dotted circle', () => {
  const karen = [
    ...data.english.map((e) => e.meaning),
    ...data.karen.map((e) => e.karen),
    ...Object.values(data.dictionary),
  ];
  for (const shaper of SHAPERS) {
    // A mark without a base, and a stacker before a tone mark: what random
    // runs of signs gave.
    assert.deepEqual(withDottedCircle(['ကပီၤ', '\u102Dက', 'ပြဲ္ၤ'], shaper), [1, 2], shaper);
    const marked = withDottedCircle(karen, shaper);
    assert.deepEqual(
      marked.slice(0, 5).map((i) => karen[i]),
      [],
      `${shaper}: ${marked.length} texts with a dotted circle`,
    );
  }
});
