// Where the keyboard's focus goes for the search field. When the field first
// shows (its view's data have loaded) it takes the focus, so that typing
// narrows the list at once, unless something else on the page has it by then
// (the direction switch that mounted this view, say). Ctrl+F anywhere on the
// page goes to the field and selects its text, as find does in a desktop
// program: typing then replaces the query. The page handles Ctrl+F itself;
// the window's menu has no item on it.
import type { RefObject } from 'preact';
import { useEffect, useLayoutEffect } from 'preact/hooks';
import { isInputMethodKey } from '../keys/input_method';

// Ctrl+F, or the F key with Ctrl under a layout whose F key is no Latin letter.
export function isFindKey(e: KeyboardEvent): boolean {
  if (!e.ctrlKey || e.altKey || e.metaKey || e.shiftKey || isInputMethodKey(e)) return false;
  return e.key === 'f' || e.key === 'F' || (!/^[a-z]$/i.test(e.key) && e.code === 'KeyF');
}

export function useFieldFocus(field: RefObject<HTMLInputElement>): void {
  // Before the first paint, so that no key typed as the field appears is lost.
  useLayoutEffect(() => {
    const focused = document.activeElement;
    if (!focused || focused === document.body) field.current?.focus();
  }, []);

  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      if (e.defaultPrevented || !isFindKey(e) || !field.current) return;
      e.preventDefault();
      field.current.focus();
      field.current.select();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, []);
}
