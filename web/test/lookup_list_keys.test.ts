// Where each key moves the active item of a result list: one table of cases.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { nextActive, type ListKey } from '../src/lookup/list_keys';

test('nextActive walks a list from its keys', () => {
  // [key, active, count, page, expected]
  const cases: [ListKey, number | null, number, number, number | null][] = [
    // An empty list has no active item, whatever the key.
    ['next', null, 0, 12, null],
    ['last', null, 0, 12, null],
    ['pageDown', 3, 0, 12, null],
    // Down starts at the first item and stops at the last.
    ['next', null, 5, 12, 0],
    ['next', 2, 5, 12, 3],
    ['next', 4, 5, 12, 4],
    // Up from the first item goes back to none; with none it stays none.
    ['previous', 0, 5, 12, null],
    ['previous', null, 5, 12, null],
    ['previous', 3, 5, 12, 2],
    // Page Down with nothing active reaches the last item of the first page.
    ['pageDown', null, 100, 12, 11],
    ['pageDown', 11, 100, 12, 23],
    ['pageDown', 95, 100, 12, 99],
    ['pageDown', null, 5, 12, 4],
    // Page Up stops at the first item; with none it stays none.
    ['pageUp', 30, 100, 12, 18],
    ['pageUp', 5, 100, 12, 0],
    ['pageUp', null, 100, 12, null],
    // Home and End over a long list.
    ['first', 9000, 14745, 12, 0],
    ['last', null, 14745, 12, 14744],
    ['last', 3, 14745, 12, 14744],
  ];
  for (const [key, active, count, page, expected] of cases) {
    assert.equal(
      nextActive(key, active, count, page),
      expected,
      `${key} from ${active} of ${count}, page ${page}`,
    );
  }
});
