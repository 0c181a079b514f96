// A served data file a view needs only for some queries (the other view's
// lookup file, the word-form table): requested the first time `wanted` holds,
// after that render is painted, parsed once, and dropped with the view (its
// request aborted if still under way). A failed load is reported in the
// developer console and leaves the value null: the hints that need it are
// simply not offered.
import { useEffect, useRef, useState } from 'preact/hooks';

export function useDataFile<T>(
  path: string,
  wanted: boolean,
  prepare: (value: unknown) => T,
): T | null {
  const [value, setValue] = useState<T | null>(null);
  const request = useRef<AbortController | null>(null);
  useEffect(() => {
    if (!wanted || request.current !== null) return;
    const controller = new AbortController();
    request.current = controller;
    fetch(path, { signal: controller.signal })
      .then(async (response) => {
        if (!response.ok) throw new Error(`${path}: status ${response.status}`);
        const parsed: unknown = await response.json();
        controller.signal.throwIfAborted();
        // The preparation (an index over the records) runs in a task of its
        // own, not in the one that delivered the body.
        await new Promise((resolve) => setTimeout(resolve, 0));
        controller.signal.throwIfAborted();
        return prepare(parsed);
      })
      .then((prepared) => {
        if (!controller.signal.aborted) setValue(() => prepared);
      })
      .catch((err: unknown) => {
        if (!controller.signal.aborted) console.error(`Error loading ${path}:`, err);
      });
  }, [wanted]);
  useEffect(() => () => request.current?.abort(), []);
  return value;
}
