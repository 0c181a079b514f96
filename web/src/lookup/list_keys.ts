// Walking a result list from its search field: where each key moves the active
// item. No active item is `null`; Down starts at the first item and Up from
// the first goes back to none.

export type ListKey = 'next' | 'previous' | 'pageDown' | 'pageUp' | 'first' | 'last';

/** The active index after `key`, for a list of `count` items and a screenful of `page`. */
export function nextActive(
  key: ListKey,
  active: number | null,
  count: number,
  page: number,
): number | null {
  if (count === 0) return null;
  const last = count - 1;
  switch (key) {
    case 'next':
      return active === null ? 0 : Math.min(active + 1, last);
    case 'previous':
      return active === null || active === 0 ? null : active - 1;
    case 'pageDown':
      return Math.min((active ?? -1) + page, last);
    case 'pageUp':
      return active === null ? null : Math.max(active - page, 0);
    case 'first':
      return 0;
    case 'last':
      return last;
  }
}
