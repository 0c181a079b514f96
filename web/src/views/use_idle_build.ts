// An index a view builds in a task of its own once it is wanted (the
// misspelling and slip indexes, after the view's first screenful): the render
// that wants it is painted first; the index then serves every later query
// over the same records. New records (a new `source`) start over.
import { useEffect, useState } from 'preact/hooks';

export function useIdleBuild<S, T>(source: S, wanted: boolean, build: (source: S) => T): T | null {
  const [built, setBuilt] = useState<{ source: S; value: T } | null>(null);
  const current = built !== null && built.source === source ? built.value : null;
  const needed = wanted && current === null;
  useEffect(() => {
    if (!needed) return;
    const timer = setTimeout(() => setBuilt({ source, value: build(source) }), 0);
    return () => clearTimeout(timer);
  }, [needed, source]);
  return current;
}

/**
 * An index built in steps, one task each, from the first render that has its
 * `source` (null: nothing to build yet): keystrokes are painted between the
 * steps. Null until the last step has returned the index.
 */
export function useStepwiseBuild<S, T>(
  source: S | null,
  steps: (source: S) => Generator<void, T, void>,
): T | null {
  const [built, setBuilt] = useState<{ source: S; value: T } | null>(null);
  const current = built !== null && built.source === source ? built.value : null;
  useEffect(() => {
    if (source === null || current !== null) return;
    const run = steps(source);
    let timer = 0;
    const step = () => {
      const next = run.next();
      if (next.done) setBuilt({ source, value: next.value });
      else timer = window.setTimeout(step, 0);
    };
    timer = window.setTimeout(step, 0);
    return () => clearTimeout(timer);
  }, [source]);
  return current;
}
