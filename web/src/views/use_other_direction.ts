// The other direction's lookup file in a view: what the hints of a query
// need (the English view's Karen glosses, the Karen view's English
// meanings), and what the links of a card need to know which of its words
// are entries of that direction (the Karen pieces of an English card's
// meanings, the English words of a Karen card's gloss). It is requested the
// first time either needs it, after that render is painted (so the card is
// drawn first and its links follow), and kept for the view's life; a link
// into it opens its card in place, the switch untouched.
import { useDataFile } from './use_data_file';

export function useOtherDirection<T>(
  path: string,
  neededByQuery: boolean,
  neededByCard: boolean,
  prepare: (value: unknown) => T,
): T | null {
  return useDataFile(path, neededByQuery || neededByCard, prepare);
}
