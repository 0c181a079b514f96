// The card a view shows, with the way back and forward through the cards it
// has shown (lookup/card_history.ts): Alt+Left and Alt+Right anywhere on the
// page, and the mouse's back and forward buttons. A field has no use for
// Alt with the arrows (GTK moves no caret with them), and no menu item takes
// them. WebKitGTK tells the page nothing of which side button was pressed,
// so the shell hands them on as the events other engines send
// (shell/history_buttons.cpp): a mouseup of button 3 (back) or 4 (forward).
// Where the focus was in the card, it goes to the card shown next, so that
// the keyboard goes on from there; elsewhere (the search field) it stays.
import type { RefObject } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { isInputMethodKey } from '../keys/input_method';
import {
  emptyHistory,
  moveInHistory,
  openCard,
  shownCard,
  type CardHistory,
  type CardOpening,
} from '../lookup/card_history';

const BACK_BUTTON = 3;
const FORWARD_BUTTON = 4;

export interface CardHistoryControl<T> {
  shown: T | null;
  /** Shows `card`; `focusCard` moves the focus to it once it is drawn. */
  open: (card: T, by: CardOpening, focusCard?: boolean) => void;
  /** Shows no card, and forgets the way back. */
  clear: () => void;
}

export function useCardHistory<T>(cardRef: RefObject<HTMLElement>): CardHistoryControl<T> {
  const [history, setHistory] = useState<CardHistory<T>>(emptyHistory);
  const focusPending = useRef(false);
  const latest = useRef(history);
  latest.current = history;

  useLayoutEffect(() => {
    if (!focusPending.current) return;
    focusPending.current = false;
    cardRef.current?.focus();
  }, [history]);

  useEffect(() => {
    const move = (by: -1 | 1) => {
      const next = moveInHistory(latest.current, by);
      if (next === latest.current) return false;
      const focused = document.activeElement;
      focusPending.current =
        focused !== null && focused !== document.body && !!cardRef.current?.contains(focused);
      setHistory(next);
      return true;
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.defaultPrevented || isInputMethodKey(e) || !e.altKey) return;
      if (e.ctrlKey || e.metaKey || e.shiftKey) return;
      const by = e.key === 'ArrowLeft' ? -1 : e.key === 'ArrowRight' ? 1 : 0;
      if (by !== 0 && move(by)) e.preventDefault();
    };
    const onButton = (e: MouseEvent) => {
      const by = e.button === BACK_BUTTON ? -1 : e.button === FORWARD_BUTTON ? 1 : 0;
      // Another engine would go back a page on these buttons: there is none.
      if (by === 0) return;
      e.preventDefault();
      move(by);
    };
    document.addEventListener('keydown', onKey);
    document.addEventListener('mouseup', onButton);
    return () => {
      document.removeEventListener('keydown', onKey);
      document.removeEventListener('mouseup', onButton);
    };
  }, []);

  return {
    shown: shownCard(history),
    open: (card, by, focusCard = false) => {
      focusPending.current = focusCard;
      setHistory((current) => openCard(current, card, by));
    },
    clear: () => setHistory(emptyHistory),
  };
}
