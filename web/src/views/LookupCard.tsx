// The lookup card both views share: a search column (search field, clear
// button, result list) beside a detail column that holds the selected entry's
// card. Each view brings its own field styles, list items and card content.
import type { ComponentChildren, VNode } from "preact";
import { copyText } from "../lookup/clipboard";
import { ResultList, type RowProps } from "./ResultList";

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
  // The matches, and the list item of the match at an index.
  rows: readonly unknown[];
  renderRow: (index: number, props: RowProps) => VNode;
  // The detail card's content, or nothing while no entry is selected.
  detail: ComponentChildren | null;
}

export function LookupCard(props: LookupCardProps) {
  return (
    <div class="container mx-auto shadow-2xl shadow-blue-200 rounded-2xl flex">
      <div class="w-2/4 p-4 h-full">
        <div class="relative mb-4">
          <input
            type="text"
            placeholder={props.placeholder}
            value={props.query}
            class={props.fieldClass}
            onInput={(e) => {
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
            onKeyDown={(e) => {
              if (e.key === "Enter") props.onEnter();
            }}
          />
          {props.query !== "" && (
            <button class={props.clearClass} onClick={props.onClear}>
              X
            </button>
          )}
        </div>
        <div class="rounded-2xl">
          <ResultList rows={props.rows} renderRow={props.renderRow} />
        </div>
      </div>
      <div class="container mx-auto p-2 rounded-2xl flex h-full w-full">
        <div class="w-2/3 pl-2 rounded-2xl">
          {props.detail !== null && (
            <div class="mt-4 p-4 border border-gray-300 rounded shadow-md">{props.detail}</div>
          )}
        </div>
      </div>
    </div>
  );
}

// The copy button after a gloss or a heading: writes `text` exactly as stored.
export function CopyButton({ text }: { text: string }) {
  return (
    <button class="ml-2 p-1 text-gray-500 rounded transition-colors duration-200" onClick={() => copyText(text)}>
      {"\u2398 "}
    </button>
  );
}
