// The lookup card both views share: a search column (search field, clear
// button, result list, lookup hints) beside a detail column that holds the selected entry's
// card. Each view brings its own field styles, list items and card content.
// The detail card's parts are told by their roles, which screen readers read
// and tests find them by: the card is an article, its records a list of list
// items; each paragraph of a record names its field in `data-field`.
import type { ComponentChildren, RefObject, VNode } from 'preact';
import { useId, useRef, useState } from 'preact/hooks';
import { useFieldFocus } from '../components/use_field_focus';
import { isInputMethodKey } from '../keys/input_method';
import { copyText } from '../lookup/clipboard';
import { nextActive, type ListKey } from '../lookup/list_keys';
import { LookupHints, focusFirstHint, type HintGroup } from './LookupHints';
import { ResultList, optionId, type ListControl, type RowProps } from './ResultList';

interface LookupCardProps {
  query: string;
  placeholder: string;
  fieldClass: string;
  clearClass: string;
  // The query the field's text stands for (the English view lower-cases it).
  normalizeQuery: (text: string) => string;
  onQueryChange: (query: string) => void;
  onEnter: () => void;
  onClear: () => void;
  // The matches (positions in the view's entries), and the list item of the
  // match at an index.
  rows: Int32Array;
  renderRow: (index: number, props: RowProps) => VNode;
  // The list's accessible name.
  listLabel: string;
  // Shows the card of the match at `index` (the keyboard's active item).
  onSelect: (index: number) => void;
  // The detail card's heading and records (`CardRecord`s), or nothing while
  // no entry is selected; `below` sits between the two (the English key's
  // pronunciation), `after` after the records (its definitions).
  detail: {
    heading: ComponentChildren;
    below?: ComponentChildren;
    records: ComponentChildren;
    after?: ComponentChildren;
  } | null;
  // The detail card's element: the focus goes to it when a link or the way
  // back opens another card from inside it.
  detailRef?: RefObject<HTMLDivElement>;
  // Optional: a ref to the search field, more buttons in the field box after
  // the clear button, and content between the field box and the list box.
  fieldRef?: RefObject<HTMLInputElement>;
  fieldExtra?: ComponentChildren;
  belowField?: ComponentChildren;
  // What the query may have meant beside the matches, shown under the list.
  hints?: HintGroup[];
}

const LIST_KEYS: Record<string, ListKey> = {
  ArrowDown: 'next',
  ArrowUp: 'previous',
  PageDown: 'pageDown',
  PageUp: 'pageUp',
};

export function LookupCard(props: LookupCardProps) {
  const listId = `lexivane-matches-${useId()}`;
  const control = useRef<ListControl | null>(null);
  const ownFieldRef = useRef<HTMLInputElement>(null);
  const fieldRef = props.fieldRef ?? ownFieldRef;
  const hintsRef = useRef<HTMLDivElement>(null);
  useFieldFocus(fieldRef);
  // The keyboard's active item (or the item last clicked) belongs to one list:
  // a new list (a new query, the data arriving) has none.
  const [active, setActive] = useState<{ rows: Int32Array; index: number } | null>(null);
  const activeIndex = active !== null && active.rows === props.rows ? active.index : null;

  const onKeyDown = (e: KeyboardEvent) => {
    // An input method's keys are its own; a key the Karen layout has taken
    // (a waiting vowel sign E dropped by Escape) is handled.
    if (e.defaultPrevented || isInputMethodKey(e)) return;
    if (e.key === 'Enter') {
      if (activeIndex !== null) props.onSelect(activeIndex);
      else props.onEnter();
      return;
    }
    if (e.key === 'Escape') {
      if (props.query !== '') {
        e.preventDefault();
        setActive(null);
        props.onClear();
      }
      return;
    }
    const key: ListKey | undefined =
      e.ctrlKey && e.key === 'Home'
        ? 'first'
        : e.ctrlKey && e.key === 'End'
          ? 'last'
          : LIST_KEYS[e.key];
    if (key === undefined || e.altKey || e.metaKey || e.shiftKey) return;
    // The keys move through the list, not the field's caret.
    e.preventDefault();
    // With no list to walk, Down goes on to the hints.
    if (props.rows.length === 0) {
      if (key === 'next') focusFirstHint(hintsRef.current);
      return;
    }
    const page =
      key === 'pageDown' || key === 'pageUp'
        ? (control.current?.pageSize(activeIndex ?? -1, key === 'pageDown') ?? 1)
        : 1;
    const index = nextActive(key, activeIndex, props.rows.length, page);
    setActive(index === null ? null : { rows: props.rows, index });
    if (index !== null) {
      control.current?.reveal(index);
      props.onSelect(index);
    }
  };

  return (
    <div class="container mx-auto shadow-2xl shadow-blue-200 rounded-2xl flex">
      <div class="w-2/4 p-4 h-full">
        <div class="relative mb-4">
          <input
            ref={fieldRef}
            type="text"
            placeholder={props.placeholder}
            value={props.query}
            class={props.fieldClass}
            role="combobox"
            aria-controls={listId}
            aria-expanded="true"
            aria-autocomplete="list"
            aria-activedescendant={activeIndex === null ? undefined : optionId(listId, activeIndex)}
            onInput={(e) => {
              setActive(null);
              const field = e.currentTarget;
              const query = props.normalizeQuery(field.value);
              // The field shows the query. When normalising changes the text
              // but not the query ("ab" with its "b" retyped as "B"), no render
              // follows that would put the query back, so it is set here.
              if (field.value !== query) {
                const caret = field.selectionStart;
                field.value = query;
                if (caret != null) field.setSelectionRange(caret, caret);
              }
              props.onQueryChange(query);
            }}
            onKeyDown={onKeyDown}
          />
          {props.query !== '' && (
            <button
              class={props.clearClass}
              onClick={() => {
                setActive(null);
                props.onClear();
                // The button goes with the query; the focus must not fall to the page.
                fieldRef.current?.focus();
              }}
            >
              X
            </button>
          )}
          {props.fieldExtra}
        </div>
        {props.belowField}
        <div class="rounded-2xl">
          <ResultList
            rows={props.rows}
            renderRow={props.renderRow}
            id={listId}
            label={props.listLabel}
            activeIndex={activeIndex}
            onPick={(index) => {
              setActive({ rows: props.rows, index });
              // The arrows go on from the picked item: the focus stays in the field.
              fieldRef.current?.focus();
            }}
            control={control}
          />
        </div>
        <LookupHints
          groups={props.hints ?? []}
          regionRef={hintsRef}
          toField={() => fieldRef.current?.focus()}
        />
      </div>
      <div class="container mx-auto p-2 rounded-2xl flex h-full w-full">
        <div class="w-2/3 pl-2 rounded-2xl">
          {props.detail !== null && (
            <div
              ref={props.detailRef}
              class="mt-4 p-4 border border-gray-300 rounded shadow-md"
              role="article"
              tabIndex={-1}
            >
              <h2 class="text-xl font-semibold mb-2">{props.detail.heading}</h2>
              {props.detail.below}
              <div role="list">{props.detail.records}</div>
              {props.detail.after}
            </div>
          )}
        </div>
      </div>
    </div>
  );
}

// One record in the detail card.
export function CardRecord({ children }: { children: ComponentChildren }) {
  return (
    <div class="mb-4" role="listitem">
      {children}
    </div>
  );
}

// The copy button after a gloss or a heading: writes `text` exactly as stored.
// Its visible "⎘ " is no name for a screen reader: `label` is.
export function CopyButton({ text, label }: { text: string; label: string }) {
  return (
    <button
      class="ml-2 p-1 text-gray-500 rounded transition-colors duration-200"
      aria-label={label}
      onClick={() => copyText(text)}
    >
      {'\u2398 '}
    </button>
  );
}
