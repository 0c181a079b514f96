// Keeps the Karen text of each key of the drawn keyboard inside its key. The
// keys share out the width of the search column, which in the usual window
// leaves some 13 px a key: about the width of a consonant at its full size,
// while a vowel sign on its dotted circle, or a key that types three
// characters, is up to twice as wide. A text wider than its key is scaled
// down to fit it, about its centre, so it neither runs into the keys beside it
// nor reaches the Latin legend below; the layout does not move, since a
// transform takes no room.
import type { RefObject } from 'preact';
import { useEffect, useLayoutEffect } from 'preact/hooks';

const LABEL = '.karen-layout-out';
// Kept free between the text and each of the key's edges, in CSS pixels.
const MARGIN = 0.5;

function fitLabels(keyboard: HTMLElement): void {
  const labels = Array.from(keyboard.querySelectorAll<HTMLElement>(LABEL));
  // All sizes first, then all the scales: no layout between the writes.
  // offsetWidth is the width before any transform.
  const sizes = labels.map((label) => [label.offsetWidth, label.parentElement!.clientWidth]);
  labels.forEach((label, i) => {
    const [width, room] = sizes[i];
    const scale = width > room - 2 * MARGIN && width > 0 ? (room - 2 * MARGIN) / width : 1;
    label.style.transform = scale < 1 ? `scale(${scale.toFixed(3)})` : '';
  });
}

/** Fits the labels under `keyboard` after every render and whenever its width changes. */
export function useFitKeyLabels(keyboard: RefObject<HTMLElement>): void {
  // Every render: the shifted layer shows other texts.
  useLayoutEffect(() => {
    if (keyboard.current) fitLabels(keyboard.current);
  });
  useEffect(() => {
    const element = keyboard.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => fitLabels(element));
    observer.observe(element);
    return () => observer.disconnect();
  }, [keyboard]);
}
