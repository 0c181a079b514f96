// The Backspace key of the Karen keys panel, in its row of letter groups and
// on the drawn layout keyboard alike: a waiting vowel sign E goes first, as
// the field's own Backspace drops it.
import type { KarenLayout } from '../keys/use_karen_layout';
import { keepFocus } from './edit_field';

export function BackspaceKey({ layout, class: classes }: { layout: KarenLayout; class: string }) {
  return (
    <button
      type="button"
      class={classes}
      aria-label="Backspace"
      onMouseDown={keepFocus}
      onClick={layout.eraseFromPanel}
    >
      {'\u232B'}
    </button>
  );
}
