// Edits the search field as typing would. With the focus in the field the
// engine's own editing does it (execCommand), which keeps an undo step and
// fires the input event itself; otherwise (a panel key pressed from the
// keyboard has the focus, or the window has lost it) the text goes in through
// setRangeText and an input event follows. Either way the view filters
// through the same path as for typed text.

// Replaces `start`–`end` (by default the selection) with `text`, the caret
// after it; with `text` null (Backspace) deletes the selection, or with
// nothing selected the code point before the caret.
export function editField(
  field: HTMLInputElement,
  text: string | null,
  start: number = field.selectionStart ?? field.value.length,
  end: number = field.selectionEnd ?? field.value.length,
): void {
  const value = field.value;
  if (text === null && start === end) {
    if (start === 0) return;
    // A character outside the BMP is two UTF-16 units.
    const low = value.charCodeAt(start - 1);
    start -= low >= 0xdc00 && low <= 0xdfff && start > 1 ? 2 : 1;
  }
  if (document.activeElement === field && document.hasFocus() && execEdit(field, text, start, end))
    return;
  field.setRangeText(text ?? '', start, end, 'end');
  field.dispatchEvent(
    new InputEvent('input', {
      bubbles: true,
      inputType: text === null ? 'deleteContentBackward' : 'insertText',
      data: text,
    }),
  );
}

// Replaces `start`–`end` through the engine's editing commands; false when
// the engine refused, with nothing changed.
function execEdit(field: HTMLInputElement, text: string | null, start: number, end: number) {
  if (typeof document.execCommand !== 'function') return false;
  field.setSelectionRange(start, end);
  return text === null || text === ''
    ? document.execCommand('delete')
    : document.execCommand('insertText', false, text);
}

// Pressing a key with the pointer must not take the focus (and with it the
// caret's place) from the field.
export const keepFocus = (event: MouseEvent) => event.preventDefault();

// After a pointer click the focus is in the field; a key pressed from the
// keyboard keeps the focus on the key, so the next one is a Tab away.
export function focusAfterClick(field: HTMLInputElement, event: MouseEvent): void {
  if (event.detail !== 0 && document.activeElement !== field) field.focus();
}
