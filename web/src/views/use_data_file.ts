// A served data file a view needs only for some queries (the other view's
// lookup file, the word-form table): requested the first time `wanted` holds,
// after that render is painted, and prepared once. It is kept while `keep`
// holds (by default for as long as the view lives) and dropped, its request
// aborted if still under way, once `keep` fails or the view goes: a view with
// an empty field need hold no hint's file, and the next query that needs it
// loads it again. A failed load is reported in the developer console and
// leaves the value null: the hints that need it are simply not offered. A
// file read as `text` is handed over as its text (a table searched in place,
// which holds far less than its members parsed).
import { useEffect, useRef, useState } from 'preact/hooks';

export interface DataFileOptions {
  read?: 'json' | 'text';
  keep?: boolean;
}

export function useDataFile<T>(
  path: string,
  wanted: boolean,
  prepare: (value: unknown) => T,
  { read = 'json', keep = true }: DataFileOptions = {},
): T | null {
  // The value lives in a ref, so that dropping it takes no render: the render
  // whose `keep` failed already shows none.
  const value = useRef<T | null>(null);
  const [, loaded] = useState(0);
  const request = useRef<AbortController | null>(null);
  useEffect(() => {
    if (keep || request.current === null) return;
    request.current.abort();
    request.current = null;
    value.current = null;
  }, [keep]);
  useEffect(() => {
    if (!wanted || !keep || request.current !== null) return;
    const controller = new AbortController();
    request.current = controller;
    fetch(path, { signal: controller.signal })
      .then(async (response) => {
        if (!response.ok) throw new Error(`${path}: status ${response.status}`);
        const parsed: unknown = await (read === 'json' ? response.json() : response.text());
        controller.signal.throwIfAborted();
        // The preparation (an index over the records) runs in a task of its
        // own, not in the one that delivered the body.
        await new Promise((resolve) => setTimeout(resolve, 0));
        controller.signal.throwIfAborted();
        return prepare(parsed);
      })
      .then((prepared) => {
        if (controller.signal.aborted) return;
        value.current = prepared;
        loaded((n) => n + 1);
      })
      .catch((err: unknown) => {
        if (!controller.signal.aborted) console.error(`Error loading ${path}:`, err);
      });
  }, [wanted, keep]);
  useEffect(() => () => request.current?.abort(), []);
  return keep ? value.current : null;
}
