// The keyboard the Karen key panel draws while the Sgaw Karen layout is on
// (use_karen_layout.ts types with it): the four rows of a US keyboard, each
// key showing what it types on the layer Shift selects and its Latin legend,
// the held keys lit and a waiting vowel sign E marked on its key.
import { Fragment } from 'preact';
import { useRef } from 'preact/hooks';
import { KAREN_LAYOUT, keyLabel, type KarenLayoutData } from '../keys/karen_key_set';
import { LAYOUT_KEYS, LAYOUT_ROWS, type LayoutKey } from '../keys/sgaw_karen_layout';
import type { KarenLayout } from '../keys/use_karen_layout';
import { VOWEL_SIGN_E } from '../keys/vowel_sign_e';
import { BackspaceKey } from './BackspaceKey';
import { keepFocus } from './edit_field';
import { useFitKeyLabels } from './fit_key_labels';

const MYANMAR = /[\u1000-\u109f]/u;
// The first key of the right hand in each row: where a row too wide for a
// narrow column splits into two lines.
const RIGHT_HAND = new Set(['Digit6', 'KeyY', 'KeyH', 'KeyN']);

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
        {keyLabel(text)}
      </span>
      <span class="karen-layout-latin">{latin}</span>
    </button>
  );
}

interface LayoutKeyboardProps {
  layout: KarenLayout;
  data?: KarenLayoutData;
}

// The four rows of a US keyboard with the layer that Shift selects, then the
// characters of the data that no key types on its own.
export function LayoutKeyboard({ layout, data = KAREN_LAYOUT }: LayoutKeyboardProps) {
  const shifted = layout.shift;
  const keyboard = useRef<HTMLDivElement>(null);
  useFitKeyLabels(keyboard);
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
    <BackspaceKey layout={layout} class="karen-key karen-layout-key karen-layout-key-wide" />
  );
  return (
    <div class="karen-keyboard" ref={keyboard} data-layer={shifted ? 'shift' : 'base'}>
      {LAYOUT_ROWS.map((row, i) => (
        <div class="karen-keyboard-row" key={i}>
          {row.map((key) =>
            RIGHT_HAND.has(key.code) ? (
              <Fragment key={key.code}>
                <span class="karen-keyboard-split" aria-hidden="true" />
                {cap(key)}
              </Fragment>
            ) : (
              cap(key)
            ),
          )}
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
