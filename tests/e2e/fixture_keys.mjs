// The English lists the fixture program shows, from the one table of the
// fixture dictionary's expected orders (tests/fixture_orders.json, which the
// C++ lookup's and the search provider's tests read too). The table holds
// lookup keys; the list shows each key as the stored word of its first record.
import { readFileSync } from 'node:fs';

const read = (path) => JSON.parse(readFileSync(new URL(path, import.meta.url), 'utf8'));
const { english } = read('../fixture_orders.json');
const records = read('./fixture-data/cenglishtokaren.json');

const shownAs = new Map();
for (const { word } of records) {
  const key = word.trim().toLowerCase();
  if (!shownAs.has(key)) shownAs.set(key, word.trim());
}

// The list shown for `query` (already lower case), as the list's items read.
export function fixtureList(query) {
  const row = english.find((c) => c.query === query);
  if (!row)
    throw new Error(`tests/fixture_orders.json has no English case for ${JSON.stringify(query)}`);
  return row.keys.map((key) => shownAs.get(key));
}

// Every key, as the list shows them for the empty query.
export const FIXTURE_ENGLISH_LIST = fixtureList('');
