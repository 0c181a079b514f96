// Runs a task once the next frame has been painted. Animation frame callbacks
// run just before the frame's layout and paint, so a task queued from one
// runs after them: what the page changes then goes into the frame after. A
// window that draws no frames (minimised, or off screen) runs no animation
// frames; the task then runs after LATE_MS all the same.

const LATE_MS = 100;

/** Queues `task` after the next painted frame; the returned function cancels it. */
export function afterNextPaint(task: () => void): () => void {
  let done = false;
  let next: ReturnType<typeof setTimeout> | undefined;
  const run = () => {
    if (done) return;
    cancel();
    task();
  };
  const frame = window.requestAnimationFrame(() => {
    next = setTimeout(run, 0);
  });
  const late = setTimeout(run, LATE_MS);
  const cancel = () => {
    done = true;
    window.cancelAnimationFrame(frame);
    clearTimeout(late);
    if (next !== undefined) clearTimeout(next);
  };
  return cancel;
}
