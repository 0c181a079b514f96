// The on-screen Karen keys of the Karen search field, for people without a
// Karen keyboard layout: a toggle button inside the field box and, while
// open, a panel of keys below the field. A key edits the field as typing
// would: it replaces the selection (or inserts at the caret) and fires the
// field's input event, so the list filters through the same path. The panel
// starts closed at every mount; nothing about it is stored.
import type { RefObject, VNode } from 'preact';
import { useState } from 'preact/hooks';
import { KAREN_KEYS, type KarenKeySet } from '../keys/karen_key_set';

const PANEL_ID = 'karen-keys';

// Replaces the field's selection with `text`, or with "" deleting the code
// point before the caret when nothing is selected (Backspace), then reports
// the edit as the field's own input event.
function editField(field: HTMLInputElement, text: string | null): void {
  const value = field.value;
  let start = field.selectionStart ?? value.length;
  const end = field.selectionEnd ?? value.length;
  if (text === null) {
    if (start === end) {
      if (start === 0) return;
      // A character outside the BMP is two UTF-16 units.
      const low = value.charCodeAt(start - 1);
      start -= low >= 0xdc00 && low <= 0xdfff && start > 1 ? 2 : 1;
    }
  }
  field.setRangeText(text ?? '', start, end, 'end');
  field.dispatchEvent(
    new InputEvent('input', {
      bubbles: true,
      inputType: text === null ? 'deleteContentBackward' : 'insertText',
      data: text,
    }),
  );
}

function KeyboardGlyph() {
  return (
    <svg
      aria-hidden="true"
      width="22"
      height="16"
      viewBox="0 0 22 16"
      fill="none"
      stroke="currentColor"
      stroke-width="1.5"
      stroke-linecap="round"
    >
      <rect x="1" y="1" width="20" height="14" rx="2.5" />
      <path
        d="M5 5.5h.01M9 5.5h.01M13 5.5h.01M17 5.5h.01M5 9h.01M9 9h.01M13 9h.01M17 9h.01M7 12h8"
        stroke-width="2"
      />
    </svg>
  );
}

interface KarenKeyPanelProps {
  field: RefObject<HTMLInputElement>;
  onClose: () => void;
  keys?: KarenKeySet;
}

// The panel itself: one row per key group, then Backspace and Space.
export function KarenKeyPanel({ field, onClose, keys = KAREN_KEYS }: KarenKeyPanelProps) {
  const press = (text: string | null) => (event: MouseEvent) => {
    const input = field.current;
    if (!input) return;
    editField(input, text);
    // A pointer click leaves the focus in the field; a key pressed from the
    // keyboard keeps the focus on the key, so the next one is a Tab away.
    if (event.detail !== 0 && document.activeElement !== input) input.focus();
  };
  // Pressing a key with the pointer must not take the focus (and with it the
  // caret's place) from the field.
  const keepFocus = (event: MouseEvent) => event.preventDefault();

  return (
    <div
      id={PANEL_ID}
      class="karen-keys"
      role="group"
      aria-label="Karen keys"
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        onClose();
        field.current?.focus();
      }}
    >
      {keys.map((group, i) => (
        <div class="karen-keys-row" key={i}>
          {group.map((key) => (
            <button
              type="button"
              class="karen-key"
              key={key.char}
              lang="ksw"
              aria-label={key.name}
              title={key.name}
              onMouseDown={keepFocus}
              onClick={press(key.char)}
            >
              {key.label}
            </button>
          ))}
        </div>
      ))}
      <div class="karen-keys-row">
        <button
          type="button"
          class="karen-key karen-key-wide"
          aria-label="Backspace"
          title="Backspace"
          onMouseDown={keepFocus}
          onClick={press(null)}
        >
          {'\u232B'}
        </button>
        <button
          type="button"
          class="karen-key karen-key-space"
          onMouseDown={keepFocus}
          onClick={press(' ')}
        >
          Space
        </button>
      </div>
    </div>
  );
}

// The toggle button for the field box and the panel for below the field, with
// the open state they share.
export function useKarenKeys(field: RefObject<HTMLInputElement>): {
  toggle: VNode;
  panel: VNode | null;
} {
  const [open, setOpen] = useState(false);
  const toggle = (
    <button
      type="button"
      class="karen-keys-toggle"
      aria-label="Karen keys"
      title="Karen keys"
      aria-expanded={open ? 'true' : 'false'}
      aria-controls={open ? PANEL_ID : undefined}
      onClick={() => setOpen(!open)}
    >
      <KeyboardGlyph />
    </button>
  );
  const panel = open ? <KarenKeyPanel field={field} onClose={() => setOpen(false)} /> : null;
  return { toggle, panel };
}
