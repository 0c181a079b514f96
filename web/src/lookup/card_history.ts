// The cards a view has shown, to go back and forward through as a browser
// goes through pages: a card opened from another (a link in it) or from a
// hint is a new step after the one shown, and drops the steps that were
// ahead of it; a card chosen from the result list is a new step too, except
// after another chosen from the list, which it replaces, so that walking the
// list with the arrow keys is one step, not one per row. It is page state,
// like the query: it goes with the view, and nothing of it is stored.

/** How a card came to be shown. */
export type CardOpening = 'list' | 'link' | 'hint';

export interface CardHistory<T> {
  readonly steps: readonly { card: T; by: CardOpening }[];
  // The step shown; -1 while none is.
  readonly at: number;
}

export function emptyHistory<T>(): CardHistory<T> {
  return { steps: [], at: -1 };
}

/** The card shown, or null. */
export function shownCard<T>(history: CardHistory<T>): T | null {
  return history.at < 0 ? null : history.steps[history.at].card;
}

export function openCard<T>(history: CardHistory<T>, card: T, by: CardOpening): CardHistory<T> {
  const kept = history.steps.slice(0, history.at + 1);
  if (by === 'list' && kept.at(-1)?.by === 'list') kept.pop();
  kept.push({ card, by });
  return { steps: kept, at: kept.length - 1 };
}

/** One step back (-1) or forward (1); the same history where there is none. */
export function moveInHistory<T>(history: CardHistory<T>, by: -1 | 1): CardHistory<T> {
  const at = history.at + by;
  return at < 0 || at >= history.steps.length ? history : { ...history, at };
}
