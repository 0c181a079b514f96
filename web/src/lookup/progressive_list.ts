// Progressive rendering of long result lists. Building thousands of list items
// in one go freezes typing for a second, so a list shows its first screenful at
// once and grows by small batches, one batch per task, until it is complete.
// Growth starts once that first screenful has been painted.
// A new list (a newer query) restarts from its first batch and cancels the
// batches still pending for the old one. Callers keep the item elements of a
// list in one array and render its first `shown` entries: earlier items are
// then the same elements at every step, which the renderer skips.
import { useLayoutEffect, useReducer, useRef } from "preact/hooks";

/** How many entries of `items` to render now; grows by `batchSize` per task up to `items.length`. */
export function useProgressiveList(
  items: readonly unknown[],
  firstBatch: number,
  batchSize: number,
): number {
  const progress = useRef({ items, shown: Math.min(items.length, firstBatch) });
  // Reset while rendering, so the first render of a new list never shows
  // more than its first batch.
  if (progress.current.items !== items) {
    progress.current = { items, shown: Math.min(items.length, firstBatch) };
  }
  const [, grown] = useReducer((n: number) => n + 1, 0);

  useLayoutEffect(() => {
    let cancel = () => {};
    const step = () => {
      const current = progress.current;
      if (current.items !== items) return;
      current.shown = Math.min(items.length, current.shown + batchSize);
      grown(0);
      if (current.shown < items.length) {
        const timer = setTimeout(step, 0);
        cancel = () => clearTimeout(timer);
      }
    };
    if (progress.current.shown < items.length) cancel = afterNextPaint(step);
    return () => cancel();
  }, [items, batchSize]);

  return progress.current.shown;
}

// Runs `run` in a task after the next frame has been painted and returns its
// cancellation. A plain timer would let the engine run batch after batch before
// it paints the first screenful of a new list. Later batches do not wait for
// frames: a frame costs more the longer the list, so a frame per batch would
// make a long list take several times longer to complete. Without frames (no
// document) a timer does.
function afterNextPaint(run: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  if (typeof requestAnimationFrame !== "function") {
    timer = setTimeout(run, 0);
    return () => clearTimeout(timer);
  }
  // A timer set while a frame is being produced fires once that frame is out.
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(run, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

// A 500px list box shows about a dozen items; the first batch covers it with
// room to scroll. A batch of a few hundred items costs a few milliseconds.
export const FIRST_BATCH = 60;
export const BATCH_SIZE = 250;
