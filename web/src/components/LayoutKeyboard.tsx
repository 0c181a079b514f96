// The Sgaw Karen layout in the Karen search field, and the keyboard the key
// panel draws while it is on. With the layout on and the focus in the field,
// a key pressed without Ctrl, Alt or Meta types the layout's text for its
// physical position (`KeyboardEvent.code`, whatever the person's own layout),
// through the same edit path as a panel key. Every other key, and every key
// of an input-method composition, is left to the field. A vowel sign E typed
// first waits for its consonant (vowel_sign_e.ts); one that never gets it is
// put in when the field loses the focus or the layout is turned off.
import type { RefObject } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { KAREN_LAYOUT, type KarenLayoutData } from '../keys/karen_key_set';
import { LAYOUT_KEYS, LAYOUT_ROWS, type LayoutKey } from '../keys/sgaw_karen_layout';
import { VOWEL_SIGN_E, pendingEPosition, typeKaren } from '../keys/vowel_sign_e';
import { editField, focusAfterClick, keepFocus } from './edit_field';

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
    const onFieldKey = (event: KeyboardEvent) => {
      // keyCode 229: the key went to an input method.
      if (event.defaultPrevented || event.isComposing || event.keyCode === 229) return;
      if (event.ctrlKey || event.altKey || event.metaKey) return;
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
    input.addEventListener('keydown', onFieldKey);
    input.addEventListener('blur', placePendingE);
    document.addEventListener('keydown', onPageKey, true);
    document.addEventListener('keyup', onPageKey, true);
    window.addEventListener('blur', onWindowBlur);
    return () => {
      input.removeEventListener('keydown', onFieldKey);
      input.removeEventListener('blur', placePendingE);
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
  };
}

const COMBINING = /^\p{M}/u;
const MYANMAR = /[\u1000-\u109f]/u;

// What a key shows: a combining sign sits on a dotted circle (U+25CC).
const shown = (text: string) => (COMBINING.test(text) ? '\u25CC' + text : text);

function charName(names: Record<string, string>, char: string): string {
  return names[char] ?? `U+${char.codePointAt(0)!.toString(16).toUpperCase().padStart(4, '0')}`;
}

interface KeyCapProps {
  layout: KarenLayout;
  text: string;
  latin: string;
  name: string;
  code?: string;
  pending?: boolean;
}

function KeyCap({ layout, text, latin, name, code, pending }: KeyCapProps) {
  const classes = ['karen-key', 'karen-layout-key'];
  if (code !== undefined && layout.down.has(code)) classes.push('karen-key-down');
  if (pending) classes.push('karen-key-pending');
  if (text === '') {
    // Types nothing: a blank cap, not a control.
    return (
      <span
        class={[...classes, 'karen-layout-blank'].join(' ')}
        aria-hidden="true"
        data-code={code}
      >
        <span class="karen-layout-out" />
        <span class="karen-layout-latin">{latin}</span>
      </span>
    );
  }
  return (
    <button
      type="button"
      class={classes.join(' ')}
      aria-label={name}
      data-code={code}
      onMouseDown={keepFocus}
      onClick={(event) => {
        // A Shift-click types the shifted text even while the unshifted layer shows.
        const key = code === undefined ? undefined : LAYOUT_KEYS.get(code);
        const typed = key && event.shiftKey && !layout.shift ? key.shift : text;
        if (typed !== '') layout.typeFromPanel(typed, event);
      }}
    >
      <span class="karen-layout-out" lang={MYANMAR.test(text) ? 'ksw' : undefined}>
        {shown(text)}
      </span>
      <span class="karen-layout-latin">{latin}</span>
    </button>
  );
}

interface LayoutKeyboardProps {
  layout: KarenLayout;
  field: RefObject<HTMLInputElement>;
  data?: KarenLayoutData;
}

// The four rows of a US keyboard with the layer that Shift selects, then the
// characters of the data that no key types on its own.
export function LayoutKeyboard({ layout, field, data = KAREN_LAYOUT }: LayoutKeyboardProps) {
  const shifted = layout.shift;
  const cap = (key: LayoutKey) => {
    const text = shifted ? key.shift : key.base;
    const latin = shifted ? key.latinShift : key.latin;
    const name =
      [...text].map((char) => charName(data.names, char)).join(', ') +
      `, key ${shifted ? 'Shift ' : ''}${key.spoken}`;
    return (
      <KeyCap
        key={key.code}
        layout={layout}
        text={text}
        latin={latin}
        name={name}
        code={key.code}
        pending={layout.pendingE && key.shift === VOWEL_SIGN_E}
      />
    );
  };
  const backspace = (
    <button
      type="button"
      class="karen-key karen-layout-key karen-layout-key-wide"
      aria-label="Backspace"
      onMouseDown={keepFocus}
      onClick={(event) => {
        const input = field.current;
        if (!input) return;
        editField(input, null);
        focusAfterClick(input, event);
      }}
    >
      {'\u232B'}
    </button>
  );
  return (
    <div class="karen-keyboard" data-layer={shifted ? 'shift' : 'base'}>
      {LAYOUT_ROWS.map((row, i) => (
        <div class="karen-keyboard-row" key={i}>
          {row.map(cap)}
          {i === 0 && backspace}
        </div>
      ))}
      {data.extra.length > 0 && (
        <div class="karen-keys-row karen-keyboard-extra">
          {data.extra.map((key) => (
            <KeyCap key={key.char} layout={layout} text={key.char} latin="" name={key.name} />
          ))}
        </div>
      )}
      <p class="karen-layout-status" role="status">
        {layout.pendingE && (
          <>
            <span lang="ksw">{'\u25CC\u1031'}</span> waits for its consonant
          </>
        )}
      </p>
    </div>
  );
}
