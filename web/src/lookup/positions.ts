// Matches are kept as positions in a view's stable list of entries.

/** 0, 1, ..., count - 1: every entry, in order. */
export function allPositions(count: number): Int32Array {
  const rows = new Int32Array(count);
  for (let i = 0; i < count; i++) rows[i] = i;
  return rows;
}
