// The result list of both lookup views. A list of thousands of items costs the
// engine seconds to build and a tenth of a second to take down, so the `ul`
// holds only the items in and near its view (and the keyboard's active item,
// wherever it is: the field points screen readers at it); a margin above each
// rendered item that does not follow its neighbour, and below the last,
// reserves the extent of the rest (padding would not: the list box is
// border-box, so its padding would push it past its 500px), so that the scroll
// height, the scroll bar and every item's position are those of a list holding
// one item per match.
// Rows are kept in blocks: the rendered stretch moves only when the view comes
// near its edge, so most scroll frames change no DOM and cause no render.
// One virtualizer serves the list for its whole life. Rows are measured once
// (long English keys and Karen text wrap) and their heights kept by the row's
// value, a position in the view's stable list, so a narrower query reuses
// them; unmeasured rows are placed by estimate. A new list (a new `rows`
// array) starts at the top, as replacing a real list does.
import type { Ref, VNode } from 'preact';
import { useLayoutEffect, useMemo, useReducer, useRef } from 'preact/hooks';
import {
  Virtualizer,
  elementScroll,
  observeElementOffset,
  type Range,
  type VirtualItem,
  type VirtualizerOptions,
} from '@tanstack/virtual-core';

// The list box's `max-h-[500px]`: the view is never taller.
export const LIST_HEIGHT = 500;
// One line of text (1.5rem) and the item's `p-2` above and below it.
const ROW_ESTIMATE = 40;
// At least this many items stay rendered on each side of the view (about two
// screens), so that ordinary scrolling never shows a row still to be rendered.
const OVERSCAN = 24;
// The rendered stretch starts and ends on multiples of this many items.
const BLOCK = 16;

/** Attributes every rendered item carries; the view adds its own markup. */
export interface RowProps {
  ref: Ref<HTMLLIElement>;
  id: string;
  role: 'option';
  'data-index': number;
  'aria-posinset': number;
  'aria-setsize': number;
  'aria-selected': 'true' | 'false';
  // The reserved extent of the items not rendered before and after it.
  style?: { marginTop?: string; marginBottom?: string };
}

/** What the search field needs of the list to walk it by keyboard. */
export interface ListControl {
  /** Scrolls the list box so that the item at `index` is in view. */
  reveal: (index: number) => void;
  /**
   * How many items a Page key passes from `from` (-1: before the first): the
   * items after it (`forward`) or before it that fit wholly in the list box's
   * view together with it, at least one.
   */
  pageSize: (from: number, forward: boolean) => number;
}

interface ResultListProps {
  // The matches as positions in the view's stable list of entries; a new
  // array is a new list, and equal positions are equal rows (same height).
  rows: Int32Array;
  renderRow: (index: number, props: RowProps) => VNode;
  // The list's element id (the field points at it) and accessible name.
  id: string;
  label: string;
  // The item the keyboard has made active, if any.
  activeIndex: number | null;
  // A click on the item at `index`.
  onPick: (index: number) => void;
  control: { current: ListControl | null };
}

/** The element id of the item at `index` of the list `listId`. */
export const optionId = (listId: string, index: number) => `${listId}-${index}`;

type ListVirtualizer = Virtualizer<HTMLUListElement, HTMLLIElement>;

// The view's height: what shows of the list box at its limit, inside its
// borders (the box is border-box), so that an item scrolled into view ends at
// the bottom border, not under it. Reporting the full box's view, not the
// box's current height, lets the first render of a list fill its view at once
// (the box grows with the margins that render adds).
function observeListRect(
  instance: ListVirtualizer,
  report: (rect: { width: number; height: number }) => void,
) {
  const list = instance.scrollElement;
  // The borders, and a horizontal scroll bar if any; none without layout.
  const frame = list ? list.offsetHeight - list.clientHeight : NaN;
  const height = Number.isFinite(frame) && frame > 0 ? LIST_HEIGHT - frame : LIST_HEIGHT;
  report({ width: list?.clientWidth ?? 0, height });
  return () => {};
}

// A rendered item's height. When the item mounts (no resize entry yet) a row
// measured before keeps its height, sparing a forced layout; the resize
// observer reports any change. Without layout (no engine) the estimate.
function measureRow(
  element: HTMLLIElement,
  entry: ResizeObserverEntry | undefined,
  instance: ListVirtualizer,
): number {
  if (entry === undefined) {
    const index = Number(element.getAttribute('data-index'));
    const known = instance.itemSizeCache.get(instance.options.getItemKey(index));
    if (known !== undefined) return known;
  }
  const size = entry?.borderBoxSize?.[0]?.blockSize ?? element.getBoundingClientRect?.().height;
  return typeof size === 'number' && size > 0 ? size : ROW_ESTIMATE;
}

/** The items to render: the view and its overscan widened to whole blocks, and `active`. */
function blockRange(range: Range, active: number | null): number[] {
  const last = range.count - 1;
  const start = Math.max(0, Math.floor((range.startIndex - OVERSCAN) / BLOCK) * BLOCK);
  const end = Math.min(last, Math.ceil((range.endIndex + OVERSCAN + 1) / BLOCK) * BLOCK - 1);
  const indexes: number[] = [];
  if (active !== null && active < start && active <= last) indexes.push(active);
  for (let i = start; i <= end; i++) indexes.push(i);
  if (active !== null && active > end && active <= last) indexes.push(active);
  return indexes;
}

// The rendered items with the margin that reserves the unrendered extent
// before each, and below the last.
function layoutItems(virtualizer: ListVirtualizer) {
  const items = virtualizer.getVirtualItems();
  const margins: number[] = [];
  let end = 0;
  for (const item of items) {
    margins.push(Math.max(0, item.start - end));
    end = item.end;
  }
  const bottom = items.length > 0 ? Math.max(0, virtualizer.getTotalSize() - end) : 0;
  return { items, margins, bottom };
}

// What a render would put in the document: when a scroll or a measurement
// leaves it unchanged, no render is needed.
function layoutSignature({ items, margins, bottom }: ReturnType<typeof layoutItems>): string {
  let signature = `${bottom}`;
  for (let i = 0; i < items.length; i++)
    if (i === 0 || margins[i] > 0 || i === items.length - 1)
      signature += ` ${items[i].index}:${margins[i]}`;
  return signature;
}

function useVirtualRows(rows: Int32Array, activeIndex: number | null) {
  const [, rerender] = useReducer((n: number) => n + 1, 0);
  const listRef = useRef<HTMLUListElement>(null);
  const rendered = useRef('');
  const shownRows = useRef<Int32Array | null>(null);
  // New functions only when what they read changes: the virtualizer
  // re-places every row when its key function changes.
  const getItemKey = useMemo(() => (index: number) => rows[index], [rows]);
  const rangeExtractor = useMemo(
    () => (range: Range) => blockRange(range, activeIndex),
    [activeIndex],
  );
  const options: VirtualizerOptions<HTMLUListElement, HTMLLIElement> = {
    count: rows.length,
    getScrollElement: () => listRef.current,
    estimateSize: () => ROW_ESTIMATE,
    getItemKey,
    rangeExtractor,
    overscan: OVERSCAN,
    initialRect: { width: 0, height: LIST_HEIGHT },
    initialOffset: 0,
    observeElementRect: observeListRect,
    observeElementOffset,
    scrollToFn: elementScroll,
    measureElement: measureRow,
    onChange: (instance) => {
      if (layoutSignature(layoutItems(instance)) !== rendered.current) rerender(0);
    },
  };
  const virtualizer = useMemo(() => new Virtualizer(options), []);
  virtualizer.setOptions(options);
  // A new list is laid out from its top at once; the layout effect below
  // scrolls the box there.
  const newList = shownRows.current !== rows;
  if (newList) virtualizer.scrollOffset = 0;
  shownRows.current = rows;

  useLayoutEffect(() => virtualizer._didMount(), []);
  useLayoutEffect(() => {
    virtualizer._willUpdate();
  });
  useLayoutEffect(() => {
    // Also ends a scroll to an item of the previous list still under way.
    const list = listRef.current;
    if (list && list.scrollTop !== 0) {
      virtualizer.scrollToOffset(0);
      list.scrollTop = 0;
    }
  }, [rows]);
  return { listRef, virtualizer, rendered };
}

// The number of items from `from` in `step` direction that fit in a view of
// `room` together with the item at `from`, so that a Page key keeps the item
// it leaves in view, as far away as a screen allows.
function itemsThatFit(
  measurements: readonly VirtualItem[],
  from: number,
  step: 1 | -1,
  room: number,
): number {
  let used = from >= 0 && from < measurements.length ? measurements[from].size : 0;
  let count = 0;
  for (let i = from + step; i >= 0 && i < measurements.length; i += step) {
    used += measurements[i].size;
    if (used > room) break;
    count++;
  }
  return Math.max(1, count);
}

export function ResultList(props: ResultListProps) {
  const { rows, renderRow, id, label, activeIndex, onPick, control } = props;
  const { listRef, virtualizer, rendered } = useVirtualRows(rows, activeIndex);
  control.current = {
    reveal: (index) => virtualizer.scrollToIndex(index, { align: 'auto' }),
    pageSize: (from, forward) => {
      // Brings the placement up to date with the latest measurements.
      virtualizer.getVirtualItems();
      return itemsThatFit(
        virtualizer.measurementsCache,
        from,
        forward ? 1 : -1,
        listRef.current?.clientHeight || LIST_HEIGHT,
      );
    },
  };
  const layout = layoutItems(virtualizer);
  rendered.current = layoutSignature(layout);
  const { items, margins, bottom } = layout;
  const reserve = (position: number) => {
    const style: { marginTop?: string; marginBottom?: string } = {};
    if (margins[position] > 0) style.marginTop = `${margins[position]}px`;
    if (position === items.length - 1 && bottom > 0) style.marginBottom = `${bottom}px`;
    return style.marginTop || style.marginBottom ? style : undefined;
  };
  return (
    <ul
      ref={listRef}
      id={id}
      role="listbox"
      aria-label={label}
      class="bg-white border border-gray-300 rounded shadow-md max-h-[500px] overflow-y-auto"
      onMouseDown={(e) => {
        // A press on an item leaves the focus where it is (the field); a press
        // on the scroll bar is the list's own and still drags it.
        if ((e.target as Element).closest?.('[role="option"]')) e.preventDefault();
      }}
      onClick={(e) => {
        const item = (e.target as Element).closest?.('[role="option"]');
        if (item !== null && item !== undefined && item.parentElement === e.currentTarget)
          onPick(Number(item.getAttribute('data-index')));
      }}
    >
      {items.map((item, position) =>
        renderRow(item.index, {
          ref: virtualizer.measureElement,
          id: optionId(id, item.index),
          role: 'option',
          'data-index': item.index,
          'aria-posinset': item.index + 1,
          'aria-setsize': rows.length,
          'aria-selected': item.index === activeIndex ? 'true' : 'false',
          style: reserve(position),
        }),
      )}
    </ul>
  );
}
