// The result list of both lookup views. A list of thousands of items costs the
// engine seconds to build and a tenth of a second to take down, so the `ul`
// holds only the items in and near its view; a margin above the first of them
// and below the last reserves the extent of the rest (padding would not: the
// list box is border-box, so its padding would push it past its 500px), so
// that the scroll height, the scroll bar and every item's position are those
// of a list holding one item per match.
// Rendered items are measured (long English keys and Karen text wrap); the
// others are placed by estimate. A new list (a new `rows` array) starts at the
// top, as replacing a real list does.
import type { Ref, VNode } from 'preact';
import { useLayoutEffect, useMemo, useReducer, useRef } from 'preact/hooks';
import {
  Virtualizer,
  elementScroll,
  observeElementOffset,
  type VirtualizerOptions,
} from '@tanstack/virtual-core';

// The list box's `max-h-[500px]`: the view is never taller.
export const LIST_HEIGHT = 500;
// One line of text (1.5rem) and the item's `p-2` above and below it.
const ROW_ESTIMATE = 40;
// About two screens of items above and below the view, so that ordinary
// scrolling never shows a row that is still to be rendered.
const OVERSCAN = 24;

/** Attributes every rendered item carries; the view adds its own markup. */
export interface RowProps {
  ref: Ref<HTMLLIElement>;
  id: string;
  role: 'option';
  'data-index': number;
  'aria-posinset': number;
  'aria-setsize': number;
  'aria-selected': 'true' | 'false';
  // The reserved extent, on the first and the last rendered item.
  style?: { marginTop?: string; marginBottom?: string };
}

/** What the search field needs of the list to walk it by keyboard. */
export interface ListControl {
  /** Scrolls the list box so that the item at `index` is in view. */
  reveal: (index: number) => void;
  /** How many items a screenful of the list box holds. */
  pageSize: () => number;
}

interface ResultListProps {
  // The matches; a new array is a new list.
  rows: readonly unknown[];
  renderRow: (index: number, props: RowProps) => VNode;
  // The list's element id (the field points at it) and accessible name.
  id: string;
  label: string;
  // The item the keyboard has made active, if any.
  activeIndex: number | null;
  control: { current: ListControl | null };
}

/** The element id of the item at `index` of the list `listId`. */
export const optionId = (listId: string, index: number) => `${listId}-${index}`;

type ListVirtualizer = Virtualizer<HTMLUListElement, HTMLLIElement>;

// The view's height: the list box's limit. Reporting the limit, not the box's
// current height, lets the first render of a list fill its view at once
// (the box grows with the margins that render adds).
function observeListRect(
  instance: ListVirtualizer,
  report: (rect: { width: number; height: number }) => void,
) {
  report({ width: instance.scrollElement?.clientWidth ?? 0, height: LIST_HEIGHT });
  return () => {};
}

// A rendered item's height; without layout (no engine) the estimate.
function measureRow(element: HTMLLIElement, entry: ResizeObserverEntry | undefined): number {
  const size = entry?.borderBoxSize?.[0]?.blockSize ?? element.getBoundingClientRect?.().height;
  return typeof size === 'number' && size > 0 ? size : ROW_ESTIMATE;
}

function useVirtualRows(rows: readonly unknown[]) {
  const [, rerender] = useReducer((n: number) => n + 1, 0);
  const listRef = useRef<HTMLUListElement>(null);
  const options: VirtualizerOptions<HTMLUListElement, HTMLLIElement> = {
    count: rows.length,
    getScrollElement: () => listRef.current,
    estimateSize: () => ROW_ESTIMATE,
    overscan: OVERSCAN,
    initialRect: { width: 0, height: LIST_HEIGHT },
    initialOffset: 0,
    observeElementRect: observeListRect,
    observeElementOffset,
    scrollToFn: elementScroll,
    measureElement: measureRow,
    onChange: () => rerender(0),
  };
  // One virtualizer per list: its measurements belong to that list's rows.
  const virtualizer = useMemo(() => new Virtualizer(options), [rows]);
  virtualizer.setOptions(options);

  useLayoutEffect(() => {
    if (listRef.current) listRef.current.scrollTop = 0;
    return virtualizer._didMount();
  }, [virtualizer]);
  useLayoutEffect(() => {
    virtualizer._willUpdate();
  });
  return { listRef, virtualizer };
}

export function ResultList({ rows, renderRow, id, label, activeIndex, control }: ResultListProps) {
  const { listRef, virtualizer } = useVirtualRows(rows);
  control.current = {
    reveal: (index) => virtualizer.scrollToIndex(index, { align: 'auto' }),
    pageSize: () =>
      Math.max(1, Math.floor((listRef.current?.clientHeight || LIST_HEIGHT) / ROW_ESTIMATE)),
  };
  const items = virtualizer.getVirtualItems();
  const total = virtualizer.getTotalSize();
  const top = items.length > 0 ? items[0].start : 0;
  const bottom = items.length > 0 ? Math.max(0, total - items[items.length - 1].end) : 0;
  const reserve = (position: number) => {
    const style: { marginTop?: string; marginBottom?: string } = {};
    if (position === 0 && top > 0) style.marginTop = `${top}px`;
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
