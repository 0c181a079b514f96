// The key set of the on-screen Karen key panel, computed from the Karen
// headwords of karentoenglish.json so that each dictionary gets the keys its
// own words use. Character names and classes come from the Unicode Character
// Database as Debian's unicode-data package installs it.
import { readFileSync } from 'node:fs';
import type { KarenKey, KarenKeySet, KarenLayoutData } from '../src/keys/karen_key_set';
import { charactersTypedAlone, layoutCharacters } from '../src/keys/sgaw_karen_layout';

export const UNICODE_DATA = '/usr/share/unicode/UnicodeData.txt';

export interface CharInfo {
  name: string;
  // The two-letter general category: Lo, Mn, Mc, Nd, Po, ...
  category: string;
}

export class UnicodeDataError extends Error {}

// Reads the name and general category of every named character. Ranges
// (CJK ideographs and the like, named "<..., First>") are skipped: none is a
// Myanmar character.
export function readUnicodeData(path: string = UNICODE_DATA): Map<number, CharInfo> {
  let text: string;
  try {
    text = readFileSync(path, 'utf8');
  } catch (error) {
    throw new UnicodeDataError(
      `${path}: cannot read: ${(error as NodeJS.ErrnoException).code ?? error} (install Debian's unicode-data package)`,
    );
  }
  const table = new Map<number, CharInfo>();
  for (const line of text.split('\n')) {
    const [code, name, category] = line.split(';');
    if (!name || name.startsWith('<')) continue;
    table.set(parseInt(code, 16), { name, category });
  }
  return table;
}

// Language and script names keep their capital in the plain-words form.
const PROPER = new Set(['myanmar', 'sgaw', 'karen', 'pwo', 'western', 'eastern', 'mon', 'shan']);

// "MYANMAR VOWEL SIGN SGAW KAREN EU" → "Myanmar vowel sign Sgaw Karen eu"
export function plainWords(name: string): string {
  return name
    .toLowerCase()
    .split(' ')
    .map((word) => (PROPER.has(word) ? word[0].toUpperCase() + word.slice(1) : word))
    .join(' ');
}

// The Myanmar-script characters of the `karen` values, in three groups:
// letters in the order in which records first begin with them (the file's
// groups), then letters that begin no record; combining signs (medials, vowel
// signs, tone marks, asat, virama); digits and the remaining signs. The last
// two groups are in code-point order. Characters outside the Myanmar script
// (Latin letters, spaces, punctuation of an English text in a headword) are
// left out: every keyboard types them.
export function karenKeySet(karen: Iterable<string>, unicode: Map<number, CharInfo>): KarenKeySet {
  const used = new Set<number>();
  const groupOrder: number[] = [];
  const isMyanmar = (cp: number) => unicode.get(cp)?.name.startsWith('MYANMAR ') ?? false;
  const isLetter = (cp: number) => unicode.get(cp)!.category === 'Lo';
  const isCombining = (cp: number) => unicode.get(cp)!.category.startsWith('M');

  for (const word of karen) {
    const first = word.codePointAt(0);
    if (first !== undefined && isMyanmar(first) && isLetter(first) && !groupOrder.includes(first))
      groupOrder.push(first);
    for (const char of word) {
      const cp = char.codePointAt(0)!;
      if (isMyanmar(cp)) used.add(cp);
    }
  }

  const byCodePoint = [...used].sort((a, b) => a - b);
  const letters = [
    ...groupOrder,
    ...byCodePoint.filter((cp) => isLetter(cp) && !groupOrder.includes(cp)),
  ];
  const signs = byCodePoint.filter(isCombining);
  const rest = byCodePoint.filter((cp) => !isLetter(cp) && !isCombining(cp));

  const key = (cp: number): KarenKey => ({
    char: String.fromCodePoint(cp),
    name: plainWords(unicode.get(cp)!.name),
  });
  return [letters, signs, rest].filter((group) => group.length > 0).map((group) => group.map(key));
}

// The key set of a karentoenglish.json file's bytes (already checked by data.ts).
export function karenKeysOfFile(
  bytes: Uint8Array,
  unicode: Map<number, CharInfo> = readUnicodeData(),
): KarenKeySet {
  const records = JSON.parse(new TextDecoder().decode(bytes)) as { karen: string }[];
  return karenKeySet(
    records.map((record) => record.karen),
    unicode,
  );
}

// The names of the characters the Sgaw Karen layout types, and the keys of the
// key set that no key of it types on its own, which the panel keeps in a row
// of their own.
export function karenLayoutData(
  keys: KarenKeySet,
  unicode: Map<number, CharInfo> = readUnicodeData(),
): KarenLayoutData {
  const typed = layoutCharacters();
  const names: Record<string, string> = {};
  for (const char of [...typed].sort()) {
    const info = unicode.get(char.codePointAt(0)!);
    if (!info)
      throw new UnicodeDataError(
        `no Unicode name for U+${char.codePointAt(0)!.toString(16).toUpperCase().padStart(4, '0')}`,
      );
    names[char] = plainWords(info.name);
  }
  const alone = charactersTypedAlone();
  return { names, extra: keys.flat().filter((key) => !alone.has(key.char)) };
}
