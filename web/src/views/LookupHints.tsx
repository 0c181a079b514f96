// The lookup hints: what a query may have meant beside the direct matches
// (the headword a word form comes from, "Did you mean", entries whose
// meanings hold the query). They sit under the result list, so the list the
// eye is on never moves when they come and go, and take no room while there
// is nothing to say. Screen readers hear them through a polite live region,
// which stays in the document (empty) so that what enters it is announced.
// Each hint is a button that opens its entry's card; Tab reaches them, and
// the arrows move between them and back up to the search field. The lists are
// ARIA lists of divs: the result list is the page's only `ul`.
import type { ComponentChildren } from 'preact';
import type { RefObject } from 'preact';
import { keepFocus } from '../components/edit_field';

export interface Hint {
  // Unique within its group.
  id: string;
  // The English lookup key the hint opens, if it opens one.
  key?: string;
  label: ComponentChildren;
  // The language of the label, when it is not the page's (Karen text).
  lang?: string;
  // Shown after the label, when the label alone cannot tell what it opens
  // (the English gloss of a Karen record found by its sound).
  gloss?: string;
  open: () => void;
}

export interface HintGroup {
  // Unique among the groups; the group's element id ends with it.
  id: string;
  heading: string;
  hints: Hint[];
}

const HINT_SELECTOR = 'button.lookup-hint';

/** Focuses the first hint under `region`; false when there is none. */
export function focusFirstHint(region: HTMLElement | null): boolean {
  const first = region?.querySelector<HTMLElement>(HINT_SELECTOR);
  first?.focus();
  return first !== null && first !== undefined;
}

interface LookupHintsProps {
  groups: HintGroup[];
  // The region's element (the search field moves into it with the Down key).
  regionRef: RefObject<HTMLDivElement>;
  // Up from the first hint, or Escape: back to the search field.
  toField: () => void;
}

export function LookupHints({ groups, regionRef, toField }: LookupHintsProps) {
  const shown = groups.filter((group) => group.hints.length > 0);
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.altKey || e.ctrlKey || e.metaKey || e.shiftKey) return;
    const hints = Array.from(
      (e.currentTarget as HTMLElement).querySelectorAll<HTMLElement>(HINT_SELECTOR),
    );
    const at = hints.indexOf(e.target as HTMLElement);
    if (at === -1) return;
    let next: number | null = null;
    if (e.key === 'ArrowDown') next = Math.min(at + 1, hints.length - 1);
    else if (e.key === 'ArrowUp') next = at - 1;
    else if (e.key === 'Home') next = 0;
    else if (e.key === 'End') next = hints.length - 1;
    else if (e.key === 'Escape') next = -1;
    else return;
    e.preventDefault();
    if (next === -1) toField();
    else hints[next].focus();
  };
  return (
    <div ref={regionRef} aria-live="polite" onKeyDown={onKeyDown}>
      {shown.length > 0 && (
        <div class="lookup-hints" role="group" aria-label="Suggestions">
          {shown.map((group) => (
            <section key={group.id} aria-labelledby={`lookup-hints-${group.id}`}>
              <h3 id={`lookup-hints-${group.id}`} class="lookup-hints-heading">
                {group.heading}
              </h3>
              <div role="list">
                {group.hints.map((hint) => (
                  <div key={hint.id} role="listitem">
                    <button
                      type="button"
                      class="lookup-hint"
                      lang={hint.lang}
                      // A click leaves the focus in the field, as one on a row
                      // does; Enter or Space on a hint keeps it on the hint.
                      onMouseDown={keepFocus}
                      onClick={(e) => {
                        hint.open();
                        if (e.detail !== 0) toField();
                      }}
                    >
                      {hint.label}
                      {hint.gloss !== undefined && (
                        <>
                          {' '}
                          <span class="lookup-hint-gloss">{hint.gloss}</span>
                        </>
                      )}
                    </button>
                  </div>
                ))}
              </div>
            </section>
          ))}
        </div>
      )}
    </div>
  );
}
