// Choosing the voice and reading the key of the English card's Listen button.
// No voice here speaks Sgaw Karen (a Burmese one would read it wrongly), so
// only English is ever spoken.

// Slower than the engine's usual pace, so that a learner can follow.
export const LISTEN_RATE = 0.8;

// The shortcut, as GTK names it in Help › Keyboard Shortcuts and as ARIA names it.
export const LISTEN_SHORTCUT = 'Control+L';

interface Voice {
  lang: string;
  default: boolean;
}

const ENGLISH = /^en(?:[-_]|$)/i;
const US_ENGLISH = /^en[-_]us$/i;

/** The voice to speak English in: a US one as the pronunciations are US, the default among equals; null for none. */
export function englishVoice<V extends Voice>(voices: readonly V[]): V | null {
  const english = voices.filter((v) => ENGLISH.test(v.lang));
  const us = english.filter((v) => US_ENGLISH.test(v.lang));
  return us.find((v) => v.default) ?? us[0] ?? english.find((v) => v.default) ?? english[0] ?? null;
}

/**
 * Control+L, the Listen shortcut. Not a text-editing key in the search field,
 * nor one of the list's keys or the menu's. Read by its character; by its
 * physical key only when the layout gives no Latin letter (a Karen or
 * Burmese layout).
 */
export function isListenKey(e: {
  key: string;
  code: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
}): boolean {
  if (!e.ctrlKey || e.altKey || e.shiftKey || e.metaKey) return false;
  return /^[a-z]$/i.test(e.key) ? e.key.toLowerCase() === 'l' : e.code === 'KeyL';
}
