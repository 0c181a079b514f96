// The lookup card's field box: the search field, its clear button and the
// view's own buttons beside them. It draws the field's text (`TypedQuery`),
// not the view's query: an input renders this box alone, so that the frame
// after a keystroke holds the typed letter and the clear button, and the
// list follows in the frame after that.
import type { ComponentChildren, RefObject } from 'preact';
import { useLayoutEffect, useReducer, useRef } from 'preact/hooks';
import type { TypedQuery } from './typed_query';

interface SearchFieldProps {
  typed: TypedQuery;
  fieldRef: RefObject<HTMLInputElement>;
  placeholder: string;
  fieldClass: string;
  clearClass: string;
  // The list the field drives, and its item the keyboard made active.
  listId: string;
  activeId: string | undefined;
  onInput: (e: Event) => void;
  onKeyDown: (e: KeyboardEvent) => void;
  onClear: () => void;
  extra?: ComponentChildren;
}

// WebKit repaints the whole view when the caret's last node has left the
// document. Editing that empties the field leaves a placeholder line break
// behind, which the next letter typed replaces: that letter would repaint the
// page, glow and all, for its one character. A field emptied through its
// value holds nothing, and the next letter repaints the field alone. The
// deletion itself stays an editing step: undo still brings the text back.
function dropPlaceholder(field: HTMLInputElement, e: Event) {
  if (field.value !== '' || (e as InputEvent).isComposing) return;
  field.value = ' ';
  field.value = '';
}

export function SearchField(props: SearchFieldProps) {
  const { typed } = props;
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  // An input has changed the field itself: the box is drawn again only when
  // the clear button comes or goes. A text the view set is drawn in.
  const shownEmpty = useRef(typed.text === '');
  shownEmpty.current = typed.text === '';
  useLayoutEffect(() => {
    typed.onText = (text, input) => {
      if (!input || (text === '') !== shownEmpty.current) redraw(0);
    };
    return () => {
      typed.onText = () => {};
    };
  }, [typed]);
  return (
    <div class="relative mb-4">
      <input
        ref={props.fieldRef}
        type="text"
        placeholder={props.placeholder}
        value={typed.text}
        class={props.fieldClass}
        role="combobox"
        aria-controls={props.listId}
        aria-expanded="true"
        aria-autocomplete="list"
        aria-activedescendant={props.activeId}
        onInput={(e) => {
          props.onInput(e);
          dropPlaceholder(e.currentTarget, e);
        }}
        onKeyDown={props.onKeyDown}
      />
      {typed.text !== '' && (
        <button class={props.clearClass} onClick={props.onClear}>
          X
        </button>
      )}
      {props.extra}
    </div>
  );
}
