// The Sgaw Karen layout in the Karen search field. With the layout on and the
// focus in the field, a key pressed without Ctrl, Alt or Meta types the
// layout's text for its physical position (`KeyboardEvent.code`, whatever the
// person's own layout), through the same edit path as a panel key. Every
// other key, and every key of an input method, is left to the field.
// A vowel sign E typed first waits for its consonant (vowel_sign_e.ts), as a
// composition does: Backspace or Escape drops it; one that never gets its
// consonant is put in when the focus moves away from the field or the layout
// is turned off. Another window taking the focus is no such move: the field
// keeps its place as the page's focused element, and the E waits on.
import type { RefObject } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { editField, focusAfterClick } from '../components/edit_field';
import { isInputMethodKey } from './input_method';
import { LAYOUT_KEYS } from './sgaw_karen_layout';
import { VOWEL_SIGN_E, pendingEPosition, typeKaren } from './vowel_sign_e';

export interface KarenLayout {
  on: boolean;
  setOn: (on: boolean) => void;
  // Whether a vowel sign E waits for its consonant.
  pendingE: boolean;
  // Whether Shift is held: the keyboard shows the shifted layer.
  shift: boolean;
  // The codes of the physical keys that are down.
  down: ReadonlySet<string>;
  // Types a key's text clicked in the panel.
  typeFromPanel: (text: string, event: MouseEvent) => void;
  // The panel's Backspace: drops a waiting E, else erases as Backspace does.
  eraseFromPanel: (event: MouseEvent) => void;
}

// Types `text` at the caret of `field` through the layout, replacing the
// selection; returns whether an E waits afterwards.
function typeInto(field: HTMLInputElement, pendingE: boolean, text: string): boolean {
  const value = field.value;
  const start = field.selectionStart ?? value.length;
  const end = field.selectionEnd ?? value.length;
  const before = value.slice(0, start);
  const typed = typeKaren(before, pendingE, text);
  if (typed.before !== before) {
    // Only the end of `before` changes (a medial slides in before an E).
    let same = 0;
    while (same < before.length && before[same] === typed.before[same]) same++;
    editField(field, typed.before.slice(same), same, end);
  }
  return typed.pendingE;
}

// The layout's state for the panel, with the field's and the page's key
// listeners while it is on.
export function useKarenLayout(field: RefObject<HTMLInputElement>): KarenLayout {
  const [on, setOn] = useState(false);
  const [pendingE, setPendingE] = useState(false);
  const [shift, setShift] = useState(false);
  const [down, setDown] = useState<ReadonlySet<string>>(new Set());
  // The listeners read the pending E between renders.
  const pending = useRef(false);
  const setPending = (value: boolean) => {
    pending.current = value;
    setPendingE(value);
  };

  const type = (input: HTMLInputElement, text: string) =>
    setPending(typeInto(input, pending.current, text));

  useEffect(() => {
    const input = field.current;
    if (!on || !input) return;
    const placePendingE = () => {
      if (!pending.current) return;
      setPending(false);
      if (!input.isConnected) return;
      const at = pendingEPosition(input.value, input.selectionStart ?? input.value.length);
      editField(input, VOWEL_SIGN_E, at, at);
    };
    const onFieldBlur = () => {
      // When the window loses the focus the field is blurred but stays the
      // page's focused element; only a real move away places the E.
      if (document.activeElement !== input) placePendingE();
    };
    // Listens on the document before the field's own handlers (the lookup
    // card's Escape, the panel's), so that a key taken here is marked handled
    // before they see it.
    const onFieldKey = (event: KeyboardEvent) => {
      if (event.target !== input || event.defaultPrevented || isInputMethodKey(event)) return;
      if (event.ctrlKey || event.altKey || event.metaKey) return;
      if (pending.current && (event.key === 'Backspace' || event.key === 'Escape')) {
        event.preventDefault();
        setPending(false);
        return;
      }
      const key = LAYOUT_KEYS.get(event.code);
      if (!key) return;
      event.preventDefault();
      type(input, event.shiftKey ? key.shift : key.base);
    };
    const onPageKey = (event: KeyboardEvent) => {
      setShift(event.shiftKey);
      const isDown = event.type === 'keydown';
      setDown((keys) => {
        if (keys.has(event.code) === isDown) return keys;
        const next = new Set(keys);
        if (isDown) next.add(event.code);
        else next.delete(event.code);
        return next;
      });
    };
    // Keys released while another window has the focus never report it.
    const onWindowBlur = () => {
      setShift(false);
      setDown(new Set());
    };
    input.addEventListener('blur', onFieldBlur);
    document.addEventListener('keydown', onFieldKey, true);
    document.addEventListener('keydown', onPageKey, true);
    document.addEventListener('keyup', onPageKey, true);
    window.addEventListener('blur', onWindowBlur);
    return () => {
      input.removeEventListener('blur', onFieldBlur);
      document.removeEventListener('keydown', onFieldKey, true);
      document.removeEventListener('keydown', onPageKey, true);
      document.removeEventListener('keyup', onPageKey, true);
      window.removeEventListener('blur', onWindowBlur);
      placePendingE();
      onWindowBlur();
    };
  }, [on, field]);

  return {
    on,
    setOn,
    pendingE,
    shift,
    down,
    typeFromPanel: (text, event) => {
      const input = field.current;
      if (!input) return;
      type(input, text);
      focusAfterClick(input, event);
    },
    eraseFromPanel: (event) => {
      const input = field.current;
      if (!input) return;
      if (pending.current) setPending(false);
      else editField(input, null);
      focusAfterClick(input, event);
    },
  };
}
