// SIL's Sgaw Karen keyboard layout (MIT licence) as it maps the keys of a US
// keyboard: for each physical key (`KeyboardEvent.code`) the text typed
// without and with Shift. Shift+E types the vowel sign E (U+1031) before its
// consonant, as it is written; the typing path stores it after the consonant
// (vowel_sign_e.ts). Shift+P types nothing.

export interface LayoutKey {
  // The physical key, as `KeyboardEvent.code` names it.
  code: string;
  // What the key types, without and with Shift ("" for nothing).
  base: string;
  shift: string;
  // The key's legend on a US keyboard, without and with Shift.
  latin: string;
  latinShift: string;
  // The key as a person says it: "U", "semicolon".
  spoken: string;
}

const cp = (...points: number[]) => String.fromCodePoint(...points);

function key(
  code: string,
  base: string,
  shift: string,
  latin: string,
  latinShift: string,
  spoken: string = latin,
): LayoutKey {
  return { code, base, shift, latin, latinShift, spoken };
}

function letter(name: string, base: string, shift: string): LayoutKey {
  return key(`Key${name}`, base, shift, name, name);
}

function digit(n: number, base: string, shift: string): LayoutKey {
  return key(`Digit${n}`, base, shift, String(n), shift);
}

// The four rows of a US keyboard, left to right.
export const LAYOUT_ROWS: readonly (readonly LayoutKey[])[] = [
  [
    key('Backquote', '`', '~', '`', '~', 'backquote'),
    digit(1, cp(0x1041), '!'),
    digit(2, cp(0x1042), '@'),
    digit(3, cp(0x1043), '#'),
    digit(4, cp(0x1044), '$'),
    digit(5, cp(0x1045), '%'),
    digit(6, cp(0x1046), '^'),
    key('Digit7', cp(0x1047), cp(0x101b), '7', '&'),
    key('Digit8', cp(0x1048), cp(0x1002), '8', '*'),
    digit(9, cp(0x1049), '('),
    digit(0, cp(0x1040), ')'),
    key('Minus', '-', '_', '-', '_', 'minus'),
    key('Equal', cp(0x2018), cp(0x2019), '=', '+', 'equals'),
  ],
  [
    letter('Q', cp(0x1006), cp(0x1061)),
    letter('W', cp(0x1010), cp(0x101d)),
    letter('E', cp(0x1014), cp(0x1031)),
    letter('R', cp(0x1019), cp(0x1062, 0x1062, 0x103a)),
    letter('T', cp(0x1021), cp(0x1062, 0x1063, 0x103a)),
    letter('Y', cp(0x1015), cp(0x1062, 0x102c, 0x103a)),
    letter('U', cp(0x1000), cp(0x1062)),
    letter('I', cp(0x1004), cp(0x103a)),
    letter('O', cp(0x101e), cp(0x1039)),
    letter('P', cp(0x1005), ''),
    key('BracketLeft', cp(0x101f), '{', '[', '{', 'left bracket'),
    key('BracketRight', cp(0x1027), '}', ']', '}', 'right bracket'),
    key('Backslash', '\\', '|', '\\', '|', 'backslash'),
  ],
  [
    letter('A', cp(0x103e), cp(0x1017)),
    letter('S', cp(0x103b), cp(0x1060)),
    letter('D', cp(0x102d), cp(0x102e)),
    letter('F', cp(0x1062, 0x103a), cp(0x101c, 0x102e, 0x1064)),
    letter('G', cp(0x102b), cp(0x103d)),
    letter('H', cp(0x1037), cp(0x1036)),
    letter('J', cp(0x1032), cp(0x103c)),
    letter('K', cp(0x102f), cp(0x1012)),
    letter('L', cp(0x1030), cp(0x1030)),
    key('Semicolon', cp(0x1064), cp(0x1038), ';', ':', 'semicolon'),
    key('Quote', cp(0x1012), cp(0x1062, 0x1064), "'", '"', 'quote'),
  ],
  [
    letter('Z', cp(0x1016), cp(0x1007)),
    letter('X', cp(0x1011), cp(0x1012, 0x102e, 0x1038)),
    letter('C', cp(0x1001), cp(0x1003)),
    letter('V', cp(0x101c), cp(0x103e, 0x1037)),
    letter('B', cp(0x1018), cp(0x101a)),
    letter('N', cp(0x100a), cp(0x1009)),
    letter('M', cp(0x102c, 0x103a), cp(0x102c)),
    key('Comma', ',', cp(0x104a), ',', '<', 'comma'),
    key('Period', '.', cp(0x104b), '.', '>', 'period'),
    key('Slash', cp(0x1063, 0x103a), '?', '/', '?', 'slash'),
  ],
];

export const SPACE_KEY: LayoutKey = key('Space', ' ', ' ', '', '', 'space');

// Every mapped key by its code.
export const LAYOUT_KEYS: ReadonlyMap<string, LayoutKey> = new Map(
  [...LAYOUT_ROWS.flat(), SPACE_KEY].map((k) => [k.code, k]),
);

// Every character the layout can type.
export function layoutCharacters(): Set<string> {
  const chars = new Set<string>();
  for (const k of LAYOUT_KEYS.values()) for (const c of k.base + k.shift) chars.add(c);
  return chars;
}

// The characters that one key types on its own. ၣ, for one, comes only with
// an asat (Slash: ၣ်), so a word with a bare ၣ needs another way to type it.
export function charactersTypedAlone(): Set<string> {
  const chars = new Set<string>();
  for (const k of LAYOUT_KEYS.values())
    for (const text of [k.base, k.shift]) if ([...text].length === 1) chars.add(text);
  return chars;
}
