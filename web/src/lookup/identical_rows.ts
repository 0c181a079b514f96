// Karen records that read the same in the list (two records ပစိၤ, a mosquito
// and mist): each such row gets a note that tells it from the others, the
// head of its English gloss, with its place among them ("1 of 2") where the
// heads are the same too. The groups are found once per load, in one pass
// over the records; a note is worked out only for a row that is rendered,
// against the rows of the list it is in.
import { glossHead } from './gloss_parts';
import type { KarenEntry } from './records';

export interface IdenticalRows {
  readonly entries: readonly KarenEntry[];
  // For each record that reads as another does: all such records, in file order.
  readonly groups: ReadonlyMap<number, readonly number[]>;
}

// Characters the list shows as nothing; white space shows as one space, and
// none at either end.
const INVISIBLE = /[\u200B-\u200D\u2060\uFEFF]/g;
const WHITE_SPACE = /[ \t\n\r\f]+/g;

export function findIdenticalRows(entries: readonly KarenEntry[]): IdenticalRows {
  const texts = entries.map((entry) => entry.karen ?? '');
  const shownAs = (text: string) =>
    text.replace(INVISIBLE, '').replace(WHITE_SPACE, ' ').normalize('NFC');
  // Over the texts joined, with a separator that no step touches; one by one
  // when a text holds the separator.
  let shown = shownAs(texts.join('\0')).split('\0');
  if (shown.length !== texts.length) shown = texts.map(shownAs);
  const first = new Map<string, number>();
  const groups = new Map<number, number[]>();
  shown.forEach((text, position) => {
    const key = text.trim();
    const earlier = first.get(key);
    if (earlier === undefined) {
      first.set(key, position);
      return;
    }
    let group = groups.get(earlier);
    if (group === undefined) groups.set(earlier, (group = [earlier]));
    group.push(position);
    groups.set(position, group);
  });
  return { entries, groups };
}

/**
 * The note of the row of record `position` in a list of `rows` (record
 * positions in file order), or null when no other row of the list reads the
 * same.
 */
export function identicalRowNote(
  identical: IdenticalRows,
  position: number,
  rows: Int32Array,
): string | null {
  const group = identical.groups.get(position);
  if (group === undefined) return null;
  const listed = group.filter((member) => member === position || holds(rows, member));
  if (listed.length < 2) return null;
  const heads = listed.map((member) => glossHead(identical.entries[member].english ?? ''));
  const place = listed.indexOf(position);
  const head = heads[place];
  if (head !== '' && heads.indexOf(head) === heads.lastIndexOf(head)) return head;
  const of = `${place + 1} of ${listed.length}`;
  return head === '' ? of : `${head} (${of})`;
}

// Whether the ascending `rows` hold `value`.
function holds(rows: Int32Array, value: number): boolean {
  let low = 0;
  let high = rows.length - 1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if (rows[middle] === value) return true;
    if (rows[middle] < value) low = middle + 1;
    else high = middle - 1;
  }
  return false;
}
