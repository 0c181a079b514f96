// Words inside meanings: the English keys whose Karen meanings hold a Karen
// query as whole syllables, and the Karen records whose English gloss holds an
// English query as a whole word outside its examples, those where it heads a
// sense first (gloss_parts.ts). Each view loads the other view's file only
// when a query needs it; the index over it is built once from the parsed
// records and then answers every query with a string search or two.
//
// Searching is indexOf over a few packed strings, never a search per
// record: at ten times the dictionary's size a whole pass takes 2 to 3 ms in
// V8 (bench/lookup/inside.mjs). The meanings' matching forms are packed one
// byte per character (Myanmar U+1000-U+107F as 0x80-0xFF): engines search
// one-byte strings with memchr on the first character, while in two-byte
// Myanmar text every character shares its high byte and the same search ran
// over ten times slower.
import { senseHeads, withoutExamples } from './gloss_parts';
import { karenForm, karenForms } from './karen_form';
import type { KarenEntry } from './records';
import type { WordIndex } from './word_index';

// --- Karen queries inside English-to-Karen meanings -------------------------

export interface KarenMeaningIndex {
  readonly order: readonly string[];
  readonly index: WordIndex;
  // Each key's meanings in the matching form, one byte per character (see
  // `packByte`), each meaning followed by a NUL byte, keys in `order`; in
  // parts of whole keys, one per build step: joining them into one string
  // took 30 ms at ten times the dictionary's size, where a search of every
  // part costs nothing more than a search of one string.
  readonly parts: readonly string[];
  // Where each key's meanings begin, counted through the parts; the end last.
  readonly keyStarts: Int32Array;
  // The longest meaning form: a longer query matches nothing.
  readonly longest: number;
}

const VIRAMA = 0x1039;
const ASAT = 0x103a;
const MYANMAR = 0x1000;
// Myanmar U+1000-U+107F, as packed.
const PACKED_MYANMAR = 0x80;
// Characters the packing cannot keep (any other, and NUL, ~ and DEL): a
// combining sign or not, which is all the syllable rule asks of them.
const OTHER = 0x7e;
const OTHER_SIGN = 0x7f;
const PACKED_VIRAMA = VIRAMA - MYANMAR + PACKED_MYANMAR;
const PACKED_ASAT = ASAT - MYANMAR + PACKED_MYANMAR;

const SIGN = /^\p{M}$/u;
const LETTER = /^\p{L}$/u;

// What the syllable rule needs of each packed byte: 1 a combining sign, 2 a
// Myanmar letter (a consonant or an independent vowel).
const PACKED_CLASS = new Uint8Array(256);
PACKED_CLASS[OTHER_SIGN] = 1;
for (let c = MYANMAR; c < MYANMAR + 0x80; c++) {
  const character = String.fromCharCode(c);
  PACKED_CLASS[c - MYANMAR + PACKED_MYANMAR] = SIGN.test(character)
    ? 1
    : LETTER.test(character)
      ? 2
      : 0;
}

const isMyanmarLetter = (c: number) =>
  c >= MYANMAR && c < MYANMAR + 0x80 && PACKED_CLASS[c - MYANMAR + PACKED_MYANMAR] === 2;

// The packed byte of the UTF-16 unit at `i`; a surrogate pair's first unit
// says whether the pair is a combining sign.
function packByte(text: string, i: number): number {
  const c = text.charCodeAt(i);
  if (c < OTHER) return c === 0 ? OTHER : c;
  if (c >= MYANMAR && c < MYANMAR + 0x80) return c - MYANMAR + PACKED_MYANMAR;
  if (c < 0x80) return OTHER;
  return SIGN.test(String.fromCodePoint(text.codePointAt(i)!)) ? OTHER_SIGN : OTHER;
}

// Whether the packing keeps the character itself.
const packsExactly = (c: number) => (c > 0 && c < OTHER) || (c >= MYANMAR && c < MYANMAR + 0x80);

function packedString(bytes: Uint8Array): string {
  // fromCharCode of codes below 256 makes one-byte strings in both engines.
  const CHUNK = 8192;
  const parts: string[] = [];
  for (let i = 0; i < bytes.length; i += CHUNK) {
    parts.push(
      String.fromCharCode.apply(null, bytes.subarray(i, i + CHUNK) as unknown as number[]),
    );
  }
  return parts.join('');
}

/**
 * Packs the matching forms of every key's meanings, keys in `order` (the
 * collation order of `prepareEnglishOrder`), records of a key in file order.
 */
export function buildKarenMeaningIndex(
  order: readonly string[],
  index: WordIndex,
): KarenMeaningIndex {
  const steps = karenMeaningIndexSteps(order, index);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

/**
 * The same build in steps of `keysPerStep` keys (about 5 ms each at the
 * default, in V8 on this dictionary's meanings), so that a view can run one
 * step per idle callback and never hold up a frame for the whole build; the
 * last step returns the index.
 */
export function* karenMeaningIndexSteps(
  order: readonly string[],
  index: WordIndex,
  keysPerStep = 1000,
): Generator<void, KarenMeaningIndex, void> {
  const keyStarts = new Int32Array(order.length + 1);
  const parts: string[] = [];
  let at = 0;
  let longest = 0;
  for (let first = 0; first < order.length; first += keysPerStep) {
    if (first > 0) yield;
    const end = Math.min(order.length, first + keysPerStep);
    const meanings: string[] = [];
    const counts = new Int32Array(end - first);
    for (let k = first; k < end; k++) {
      const records = index.get(order[k]) ?? [];
      for (const record of records) meanings.push(record.meaning ?? '');
      counts[k - first] = records.length;
    }
    const forms = karenForms(meanings);
    let size = 0;
    for (const form of forms) {
      size += form.length + 1;
      if (form.length > longest) longest = form.length;
    }
    const bytes = new Uint8Array(size);
    let b = 0;
    let m = 0;
    for (let k = first; k < end; k++) {
      keyStarts[k] = at + b;
      for (let r = 0; r < counts[k - first]; r++) {
        const form = forms[m++];
        for (let i = 0; i < form.length; i++) bytes[b++] = packByte(form, i);
        bytes[b++] = 0;
      }
    }
    parts.push(packedString(bytes));
    at += size;
  }
  keyStarts[order.length] = at;
  return { order, index, parts, keyStarts, longest };
}

// Whether `text` holds `query` at `at` as whole syllables: not after a virama
// (a stacked consonant is inside a syllable), and followed by neither a
// combining sign nor a letter that an asat or virama makes the end of this
// syllable. The query's own edges are checked once, in `karenQuery`.
function wholeSyllablesAt(text: string, at: number, length: number): boolean {
  if (text.charCodeAt(at - 1) === VIRAMA) return false;
  const end = at + length;
  if (end >= text.length) return true;
  const after = text.codePointAt(end)!;
  if (SIGN.test(String.fromCodePoint(after))) return false;
  const next = text.charCodeAt(end + 1);
  return !(isMyanmarLetter(after) && (next === ASAT || next === VIRAMA));
}

// The same test on the packed text.
function packedWholeSyllablesAt(text: string, at: number, length: number): boolean {
  if (text.charCodeAt(at - 1) === PACKED_VIRAMA) return false;
  const after = PACKED_CLASS[text.charCodeAt(at + length)];
  if (after === 1) return false;
  const next = text.charCodeAt(at + length + 1);
  return !(after === 2 && (next === PACKED_ASAT || next === PACKED_VIRAMA));
}

// The query's matching form when it is whole syllables from its start: a
// letter that is neither killed nor stacked, and no virama last. Otherwise null.
function karenQuery(query: string, longest: number): string | null {
  const q = karenForm(query.trim());
  if (q === '' || q.length > longest || q.includes('\0')) return null;
  const second = q.charCodeAt(1);
  if (!isMyanmarLetter(q.charCodeAt(0)) || second === ASAT || second === VIRAMA) return null;
  return q.charCodeAt(q.length - 1) === VIRAMA ? null : q;
}

// Binary search: which of the texts that begin at `starts` holds `at`.
function keyAt(starts: Int32Array, at: number): number {
  let low = 0;
  let high = starts.length - 2;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (starts[middle] <= at) low = middle;
    else high = middle - 1;
  }
  return low;
}

/**
 * The keys (positions in `index.order`) whose Karen meanings hold `query` as
 * whole syllables, both in the matching form, in collation order: at most
 * `limit`, and whether there are more. A query that does not begin a syllable
 * finds nothing.
 */
export function keysWithKarenMeaning(
  index: KarenMeaningIndex,
  query: string,
  limit: number,
): { keys: number[]; more: boolean } {
  const keys: number[] = [];
  const q = karenQuery(query, index.longest);
  if (q === null) return { keys, more: false };
  let packed = '';
  let exact = true;
  for (let i = 0; i < q.length; i++) {
    packed += String.fromCharCode(packByte(q, i));
    exact &&= packsExactly(q.charCodeAt(i));
  }
  const { keyStarts } = index;
  let base = 0;
  for (const text of index.parts) {
    let from = 0;
    for (;;) {
      const at = text.indexOf(packed, from);
      if (at === -1) break;
      if (!packedWholeSyllablesAt(text, at, packed.length)) {
        from = at + 1;
        continue;
      }
      const key = keyAt(keyStarts, base + at);
      from = keyStarts[key + 1] - base;
      if (!exact && !keyHolds(index, key, q)) continue;
      if (keys.length === limit) return { keys, more: true };
      keys.push(key);
    }
    base += text.length;
  }
  return { keys, more: false };
}

// The exact test, for a query with characters the packing does not keep.
function keyHolds(index: KarenMeaningIndex, key: number, q: string): boolean {
  for (const record of index.index.get(index.order[key]) ?? []) {
    const form = karenForm(record.meaning ?? '');
    for (let at = form.indexOf(q); at !== -1; at = form.indexOf(q, at + 1)) {
      if (wholeSyllablesAt(form, at, q.length)) return true;
    }
  }
  return false;
}

// --- English queries inside Karen-to-English glosses ------------------------

export interface EnglishGlossIndex {
  // The glosses without their examples (gloss_parts.ts), lower-cased, ‘ and ’
  // as ', each followed by NUL, in file order.
  readonly text: string;
  // Where each record's gloss begins in `text`; `text.length` last.
  readonly starts: Int32Array;
  // The heads of their senses, the same way, and where each record's begin.
  readonly heads: string;
  readonly headStarts: Int32Array;
  readonly longest: number;
}

const WORD = /^[\p{L}\p{M}\p{Nd}]$/u;
const LETTERS = /\p{L}/gu;
const QUOTES = /[‘’]/g;
const APOSTROPHE = 0x27;
const S = 0x73;

// A word is letters, combining marks and digits; an apostrophe between two of
// them is inside the word ("don't", "o'clock"), except before a final s
// ("cat's" is "cat" with an ending). Hyphens, spaces and any other character
// part words: "sugar-cane" holds "sugar" and "cane".
function isWordAt(text: string, i: number): boolean {
  const c = text.codePointAt(i);
  if (c === undefined) return false;
  if (c < 0x80)
    return (c >= 0x61 && c <= 0x7a) || (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x5a);
  return WORD.test(String.fromCodePoint(c));
}

// The start of the code point that ends before `i`.
const before = (text: string, i: number) => {
  const c = text.charCodeAt(i - 1);
  return c >= 0xdc00 && c <= 0xdfff && i >= 2 && (text.charCodeAt(i - 2) & 0xfc00) === 0xd800
    ? i - 2
    : i - 1;
};

// Whether the word goes on before `at` (`at` is not where a word starts).
function wordBefore(text: string, at: number): boolean {
  if (at === 0) return false;
  const previous = before(text, at);
  if (isWordAt(text, previous)) return true;
  return (
    text.charCodeAt(previous) === APOSTROPHE &&
    previous > 0 &&
    isWordAt(text, before(text, previous))
  );
}

// Whether the word goes on at `end` (`end` is not where a word ends).
function wordAfter(text: string, end: number): boolean {
  if (isWordAt(text, end)) return true;
  if (text.charCodeAt(end) !== APOSTROPHE || !isWordAt(text, end + 1)) return false;
  return !(text.charCodeAt(end + 1) === S && !isWordAt(text, end + 2));
}

export function buildEnglishGlossIndex(entries: readonly KarenEntry[]): EnglishGlossIndex {
  const glosses = entries.map((entry) => entry.english ?? '');
  // Over all glosses at once: the NULs between them are kept by each step.
  const searched = (texts: readonly string[]) =>
    texts.length === 0
      ? ''
      : `${withoutExamples(texts.join('\0').toLowerCase().replace(QUOTES, "'"))}\0`;
  let text = searched(glosses);
  let starts = textStarts(text, glosses.length);
  if (starts === null) {
    // A gloss holds a NUL: as a space, which parts words as a NUL does.
    text = searched(glosses.map((gloss) => gloss.replaceAll('\0', ' ')));
    starts = textStarts(text, glosses.length)!;
  }
  const heads = senseHeads(text);
  const headStarts = textStarts(heads, glosses.length)!;
  let longest = 0;
  for (let i = 0; i < glosses.length; i++)
    longest = Math.max(longest, starts[i + 1] - starts[i] - 1);
  return { text, starts, heads, headStarts, longest };
}

// Where each of `count` texts begins in `text`, each followed by NUL, and
// `text.length` last; null when the NULs are not `count`.
function textStarts(text: string, count: number): Int32Array | null {
  const starts = new Int32Array(count + 1);
  let at = 0;
  for (let i = 0; i < count; i++) {
    starts[i] = at;
    const end = text.indexOf('\0', at);
    if (end === -1) return null;
    at = end + 1;
  }
  starts[count] = at;
  return at === text.length ? starts : null;
}

/**
 * The records (positions in the entries) whose `english` holds `query`
 * (trimmed, lower-cased, of three letters or more) as whole words outside
 * the examples: first those where it is in the head of a sense, then the
 * others, each in file order; at most `limit`, and whether there are more.
 */
export function recordsWithEnglishWord(
  index: EnglishGlossIndex,
  query: string,
  limit: number,
): { records: number[]; more: boolean } {
  const records: number[] = [];
  const q = query.trim().toLowerCase().replace(QUOTES, "'");
  if (q.length > index.longest || q.includes('\0') || (q.match(LETTERS)?.length ?? 0) < 3) {
    return { records, more: false };
  }
  const inHeads = eachRecordHolding(index.heads, index.headStarts, q, (record) => {
    if (records.length === limit) return false;
    records.push(record);
    return true;
  });
  if (!inHeads) return { records, more: true };
  // Both passes go in file order: the head matches are passed over as they come.
  const headCount = records.length;
  let h = 0;
  const inGlosses = eachRecordHolding(index.text, index.starts, q, (record) => {
    while (h < headCount && records[h] < record) h++;
    if (h < headCount && records[h] === record) return true;
    if (records.length === limit) return false;
    records.push(record);
    return true;
  });
  return { records, more: !inGlosses };
}

// Calls `take` with each record of `text` (texts of records beginning at
// `starts`) that holds `q` as whole words, in order, until `take` returns
// false; returns whether it went through them all.
function eachRecordHolding(
  text: string,
  starts: Int32Array,
  q: string,
  take: (record: number) => boolean,
): boolean {
  const checkStart = isWordAt(q, 0);
  const checkEnd = isWordAt(q, before(q, q.length));
  let from = 0;
  for (;;) {
    const at = text.indexOf(q, from);
    if (at === -1) return true;
    if ((checkStart && wordBefore(text, at)) || (checkEnd && wordAfter(text, at + q.length))) {
      from = at + 1;
      continue;
    }
    const record = keyAt(starts, at);
    if (!take(record)) return false;
    from = starts[record + 1];
  }
}
