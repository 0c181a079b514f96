// The lookup card both views share: a search column (search field, clear
// button, result list, lookup hints) beside a detail column that holds the selected entry's
// card. Each view brings its own field styles, list items and card content.
// The field's text reaches the view's query a frame later (typed_query.ts):
// the field box is drawn first, the list, hints and card after.
// The detail card's parts are told by their roles, which screen readers read
// and tests find them by: the card is an article, its records a list of list
// items; each paragraph of a record names its field in `data-field`.
import type { ComponentChildren, RefObject, VNode } from 'preact';
import { useEffect, useId, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { useFieldFocus } from '../components/use_field_focus';
import { isInputMethodKey } from '../keys/input_method';
import { copyText } from '../lookup/clipboard';
import { nextActive, type ListKey } from '../lookup/list_keys';
import { LookupHints, focusFirstHint, type HintGroup } from './LookupHints';
import { ResultList, optionId, type ListControl, type RowProps } from './ResultList';
import { SearchField } from './SearchField';
import { TypedQuery, type HandQuery } from './typed_query';

interface LookupCardProps {
  // The query the list, hints and card show.
  query: string;
  placeholder: string;
  fieldClass: string;
  clearClass: string;
  // The query the field's text stands for (the English view lower-cases it).
  normalizeQuery: (text: string) => string;
  // The field's text as the new query, once the field is painted.
  onQueryChange: HandQuery;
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
  // A key that waited for the list of the field's text acts on the props and
  // the active item of the render that shows it.
  const latest = useRef({ props, activeIndex });
  latest.current = { props, activeIndex };
  const [typed] = useState(
    () =>
      new TypedQuery(props.query, (query, emptied) => {
        setActive(null);
        latest.current.props.onQueryChange(query, emptied);
      }),
  );
  useLayoutEffect(() => {
    typed.didRender(props.query);
  });
  useEffect(() => () => typed.drop(), []);

  const enter = () => {
    const { props: now, activeIndex: at } = latest.current;
    if (at !== null) now.onSelect(at);
    else now.onEnter();
  };

  const move = (key: ListKey) => {
    const { props: now, activeIndex: at } = latest.current;
    // With no list to walk, Down goes on to the hints.
    if (now.rows.length === 0) {
      if (key === 'next') focusFirstHint(hintsRef.current);
      return;
    }
    const page =
      key === 'pageDown' || key === 'pageUp'
        ? (control.current?.pageSize(at ?? -1, key === 'pageDown') ?? 1)
        : 1;
    const index = nextActive(key, at, now.rows.length, page);
    setActive(index === null ? null : { rows: now.rows, index });
    if (index !== null) {
      control.current?.reveal(index);
      now.onSelect(index);
    }
  };

  const clear = () => {
    typed.clear();
    setActive(null);
    props.onClear();
  };

  const onKeyDown = (e: KeyboardEvent) => {
    // An input method's keys are its own; a key the Karen layout has taken
    // (a waiting vowel sign E dropped by Escape) is handled.
    if (e.defaultPrevented || isInputMethodKey(e)) return;
    if (e.key === 'Enter') {
      typed.whenCurrent(enter);
      return;
    }
    if (e.key === 'Escape') {
      if (typed.text !== '') {
        e.preventDefault();
        clear();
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
    typed.whenCurrent(() => move(key));
  };

  return (
    <div class="container mx-auto shadow-2xl shadow-blue-200 rounded-2xl flex">
      <div class="w-2/4 p-4 h-full">
        <SearchField
          typed={typed}
          fieldRef={fieldRef}
          placeholder={props.placeholder}
          fieldClass={props.fieldClass}
          clearClass={props.clearClass}
          listId={listId}
          activeId={activeIndex === null ? undefined : optionId(listId, activeIndex)}
          onInput={(e) => {
            const field = e.currentTarget as HTMLInputElement;
            const query = props.normalizeQuery(field.value);
            // The field shows the query. When normalising changes the text
            // but not the query ("ab" with its "b" retyped as "B"), no render
            // follows that would put the query back, so it is set here.
            if (field.value !== query) {
              const caret = field.selectionStart;
              field.value = query;
              if (caret != null) field.setSelectionRange(caret, caret);
            }
            typed.type(query);
          }}
          onKeyDown={onKeyDown}
          onClear={() => {
            clear();
            // The button goes with the query; the focus must not fall to the page.
            fieldRef.current?.focus();
          }}
          extra={props.fieldExtra}
        />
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
