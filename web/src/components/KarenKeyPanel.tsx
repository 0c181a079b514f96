// The on-screen Karen keys of the Karen search field, for people without a
// Karen keyboard layout: a toggle button inside the field box and, while
// open, a panel of keys below the field. A key edits the field as typing
// would: it replaces the selection (or inserts at the caret) and fires the
// field's input event, so the list filters through the same path. The panel
// can also turn on the Sgaw Karen layout (keys/use_karen_layout.ts): the
// field's keys then type Karen, and the panel draws the keyboard
// (LayoutKeyboard.tsx). The panel and the
// layout start off at every mount; nothing about them is stored.
import type { RefObject, VNode } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { isInputMethodKey } from '../keys/input_method';
import { KAREN_KEYS, keyLabel, type KarenKeySet } from '../keys/karen_key_set';
import { useKarenLayout } from '../keys/use_karen_layout';
import { BackspaceKey } from './BackspaceKey';
import { editField, focusAfterClick, keepFocus } from './edit_field';
import { LayoutKeyboard } from './LayoutKeyboard';

const PANEL_ID = 'karen-keys';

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

// The panel itself: one row per key group, then Backspace, Space and the
// layout switch; with the layout on, the keyboard in place of the groups.
export function KarenKeyPanel({ field, onClose, keys = KAREN_KEYS }: KarenKeyPanelProps) {
  const layout = useKarenLayout(field);
  const press = (text: string) => (event: MouseEvent) => {
    const input = field.current;
    if (!input) return;
    editField(input, text);
    focusAfterClick(input, event);
  };

  // Escape in the field clears the query first (the lookup card does that
  // and marks the event handled); once the field is empty it closes the panel.
  useEffect(() => {
    const input = field.current;
    if (!input) return;
    const closeOnEscape = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented || isInputMethodKey(event)) return;
      if (input.value !== '') return;
      event.preventDefault();
      onClose();
    };
    input.addEventListener('keydown', closeOnEscape);
    return () => input.removeEventListener('keydown', closeOnEscape);
  }, [field, onClose]);

  const layoutSwitch = (
    <button
      type="button"
      class="karen-layout-switch"
      aria-pressed={layout.on ? 'true' : 'false'}
      onMouseDown={keepFocus}
      onClick={(event) => {
        layout.setOn(!layout.on);
        if (field.current) focusAfterClick(field.current, event);
      }}
    >
      Sgaw Karen layout
    </button>
  );

  return (
    <div
      id={PANEL_ID}
      class="karen-keys"
      role="group"
      aria-label="Karen keys"
      onKeyDown={(event) => {
        if (event.key !== 'Escape' || isInputMethodKey(event)) return;
        event.preventDefault();
        onClose();
        field.current?.focus();
      }}
    >
      {layout.on ? (
        <LayoutKeyboard layout={layout} />
      ) : (
        keys.map((group, i) => (
          <div class="karen-keys-row" key={i}>
            {group.map((key) => (
              <button
                type="button"
                class="karen-key"
                key={key.char}
                aria-label={key.name}
                onMouseDown={keepFocus}
                onClick={press(key.char)}
              >
                <span lang="ksw">{keyLabel(key.char)}</span>
              </button>
            ))}
          </div>
        ))
      )}
      <div class="karen-keys-row">
        {!layout.on && <BackspaceKey layout={layout} class="karen-key karen-key-wide" />}
        <button
          type="button"
          class={`karen-key karen-key-space${layout.down.has('Space') ? ' karen-key-down' : ''}`}
          onMouseDown={keepFocus}
          onClick={(event) => {
            if (layout.on) layout.typeFromPanel(' ', event);
            else press(' ')(event);
          }}
        >
          Space
        </button>
        {layoutSwitch}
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
      data-tooltip="Karen keys"
      data-tooltip-side="above"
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
