// "By sound": the Karen records whose reading a query in Latin letters
// begins, over real Sgaw Karen words (the case table tests/lookup_hints.json),
// and the index's binary searches held against a plain scan of every record
// on random dictionaries.
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc from 'fast-check';
import {
  buildSoundIndex,
  recordsBySound,
  recordSoundForm,
  soundQueryForm,
} from '../src/lookup/by_sound';
import { SOUND_HINT_LIMIT, karenHints } from '../src/lookup/hints';
import { karenReading } from '../src/lookup/karen_reading';
import type { KarenEntry } from '../src/lookup/records';

const readJson = (path: string) =>
  JSON.parse(readFileSync(new URL(`../../tests/${path}`, import.meta.url), 'utf8'));

interface SoundCase {
  query: string;
  repeat?: number;
  records: number[];
  why: string;
}
const table = readJson('lookup_hints.json').sound as { karen: KarenEntry[]; cases: SoundCase[] };
const index = buildSoundIndex(table.karen);

test('records by the start of their reading, in file order, ten at most; bad input finds none', () => {
  assert.ok(table.cases.length > 0);
  for (const { query, repeat, records, why } of table.cases) {
    const q = query.repeat(repeat ?? 1);
    assert.deepEqual(
      recordsBySound(index, q, SOUND_HINT_LIMIT),
      records,
      `${why}: ${JSON.stringify(query)}`,
    );
  }
  // The Karen view's group, first under its list.
  const [sound, ...others] = karenHints('htee', false, {
    sound: index,
    slips: null,
    meanings: null,
  });
  assert.deepEqual(sound, {
    kind: 'sound',
    hints: [{ target: { record: 0 } }, { target: { record: 9 } }],
  });
  assert.deepEqual(others, []);
  assert.deepEqual(karenHints('htee', false, { sound: null, slips: null, meanings: null }), []);
});

test('records past 65,536 keep their place', () => {
  const many = Array.from({ length: 3000 }, () => table.karen).flat();
  many.push({ karen: 'ထံ', english: '' });
  const found = recordsBySound(buildSoundIndex(many), 'htee', many.length);
  assert.equal(found.length, 2 * 3000 + 1);
  assert.deepEqual(found.slice(0, 3), [0, 9, table.karen.length]);
  assert.equal(found.at(-1), many.length - 1);
});

test('the index held against a scan of every record', () => {
  const words: string[] = readJson('karen_forms.json').words;
  const latin = fc.constantFrom('(v) ', ' (n)', ', ', ' ', '');
  const text = fc
    .tuple(fc.array(fc.constantFrom(...words), { minLength: 1, maxLength: 3 }), latin)
    .map(([parts, extra]) => extra + parts.join(extra.trim() === '' ? '' : ' '));
  const entries = fc.array(
    text.map((karen) => ({ karen, english: '' })),
    { maxLength: 60 },
  );
  // A query: the start of a record's reading as the card shows it, or letters at random.
  const query = fc.oneof(
    fc.tuple(fc.nat(), fc.integer({ min: 1, max: 12 })),
    fc.string({ unit: fc.constantFrom(..."abehknorstuwy-' 13"), maxLength: 8 }),
  );
  fc.assert(
    fc.property(entries, query, fc.integer({ min: 0, max: 12 }), (records, pick, limit) => {
      const built = buildSoundIndex(records);
      let typed = typeof pick === 'string' ? pick : '';
      if (typeof pick !== 'string' && records.length > 0) {
        const [at, length] = pick;
        typed = (karenReading(records[at % records.length].karen)?.latin ?? '').slice(0, length);
      }
      const q = soundQueryForm(typed);
      const scanned =
        q === ''
          ? []
          : records
              .map((record, at) => [recordSoundForm(record.karen), at] as const)
              .filter(([form]) => form !== null && form.startsWith(q))
              .map(([, at]) => at)
              .slice(0, limit);
      assert.deepEqual(recordsBySound(built, typed, limit), scanned);
    }),
    { numRuns: 2000 },
  );
});
