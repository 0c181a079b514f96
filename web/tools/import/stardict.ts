// StarDict dictionaries: the .ifo named on the command line (its first line
// "StarDict's dict ifo file", then KEY=VALUE lines), the .idx (or .idx.gz)
// beside it, a word list of NUL-terminated UTF-8 words each followed by the
// offset (32 bits, or 64 with idxoffsetbits=64) and size (32 bits) of its
// data, big-endian, in the .dict (or the dictzip'd .dict.dz), and the
// optional .syn of synonyms (a word and the position of its entry in the
// .idx). An entry's data is a sequence of typed fields: with sametypesequence
// the types are given once and the last field runs to the end of the data;
// without it, each field begins with its type. Lower-case types are text
// ended by a NUL, upper-case ones are binary with a 32-bit size first.
//
// Plain text (m) is read as it stands, HTML (h) and Pango markup (g) are
// reduced to text; other types are left out and counted. Headwords mostly in
// the Myanmar script make Karen-to-English records, others English-to-Karen
// ones.
import { compile } from 'html-to-text';
import { existsSync } from 'node:fs';
import { basename } from 'node:path';
import type { EnglishEntry, KarenEntry } from '../../src/lookup/records';
import { checkValue, MYANMAR_LETTER, quote, type Script } from './checks';
import { type Finding, ImportError } from './findings';
import { gunzipCapped, MAX_EXPANDED_BYTES } from './gzip';
import { readBytes, readText } from './input';
import type { Placed } from './records';

const IFO_MAGIC = "StarDict's dict ifo file";

export const FIELD_TYPES: Record<string, string> = {
  m: 'plain text',
  h: 'HTML',
  g: 'Pango markup',
  l: 'text in a locale encoding',
  t: 'English phonetics',
  x: 'XDXF',
  y: 'Chinese YinBiao or Japanese Kana',
  k: 'KingSoft PowerWord XML',
  w: 'MediaWiki markup',
  n: 'WordNet data',
  r: 'resource file list',
  W: 'WAV sound',
  P: 'picture',
  X: 'experimental data',
};

const htmlText = compile({
  wordwrap: false,
  selectors: [
    { selector: 'a', options: { ignoreHref: true } },
    { selector: 'img', format: 'skip' },
    ...['h1', 'h2', 'h3', 'h4', 'h5', 'h6'].map((selector) => ({
      selector,
      options: { uppercase: false },
    })),
  ],
});

export interface StardictOptions {
  /** The records' source (English-to-Karen records); the book name when not given. */
  source?: string;
  /** The most the .dict.dz may expand to. */
  maxExpanded?: number;
}

export interface Stardict {
  karen: Placed<KarenEntry>[];
  english: Placed<EnglishEntry>[];
  findings: Finding[];
  bookname: string;
  /** The English records' source. */
  source: string;
  /** Which records the headwords make. */
  direction: 'english' | 'karen';
  entries: number;
  myanmarHeadwords: number;
  synonyms: number;
  /** Fields left out, by type. */
  leftOut: Map<string, number>;
  /** The files read besides the .ifo. */
  read: string[];
}

interface IndexEntry {
  word: string;
  offset: number;
  size: number;
}

const utf8 = new TextDecoder('utf-8', { fatal: true });

function readIfo(file: string): Map<string, { value: string; line: number }> {
  const lines = readText(file).split(/\r?\n/);
  if (lines[0] !== IFO_MAGIC)
    throw new ImportError(
      `${file}:1: not a StarDict .ifo file: the first line is not "${IFO_MAGIC}"`,
    );
  const options = new Map<string, { value: string; line: number }>();
  lines.slice(1).forEach((text, i) => {
    if (text.trim() === '') return;
    const at = text.indexOf('=');
    if (at < 0) throw new ImportError(`${file}:${i + 2}: expected KEY=VALUE`);
    const key = text.slice(0, at).trim();
    if (!options.has(key)) options.set(key, { value: text.slice(at + 1), line: i + 2 });
  });
  return options;
}

/** The first of `names` that exists. */
const firstThere = (names: string[]) => names.find((name) => existsSync(name));

export function readStardict(ifo: string, options: StardictOptions = {}): Stardict {
  if (!/\.ifo$/i.test(ifo))
    throw new ImportError(`${ifo}: expected the .ifo file of a StarDict dictionary`);
  const info = readIfo(ifo);
  const count = (key: string, required: boolean): number | undefined => {
    const given = info.get(key);
    if (given === undefined) {
      if (required) throw new ImportError(`${ifo}: no ${key}`);
      return undefined;
    }
    if (!/^\d+$/.test(given.value.trim()))
      throw new ImportError(
        `${ifo}:${given.line}: ${key} ${JSON.stringify(given.value)} is not a whole number`,
      );
    return Number(given.value.trim());
  };
  const wordcount = count('wordcount', true)!;
  const idxfilesize = count('idxfilesize', true)!;
  const synwordcount = count('synwordcount', false);
  const bits = info.get('idxoffsetbits');
  if (bits !== undefined && !['32', '64'].includes(bits.value.trim()))
    throw new ImportError(
      `${ifo}:${bits.line}: idxoffsetbits ${JSON.stringify(bits.value)} is neither 32 nor 64`,
    );
  const offsetBytes = bits?.value.trim() === '64' ? 8 : 4;
  const sequence = info.get('sametypesequence')?.value.trim() || undefined;
  const bookname = info.get('bookname')?.value.trim() ?? '';

  const base = ifo.slice(0, -'.ifo'.length);
  const idxFile = firstThere([`${base}.idx`, `${base}.idx.gz`]);
  if (idxFile === undefined) throw new ImportError(`${ifo}: no ${basename(base)}.idx beside it`);
  const dictFile = firstThere([`${base}.dict.dz`, `${base}.dict`]);
  if (dictFile === undefined)
    throw new ImportError(`${ifo}: no ${basename(base)}.dict or .dict.dz beside it`);
  const synFile = firstThere([`${base}.syn`]);
  const cap = options.maxExpanded ?? MAX_EXPANDED_BYTES;
  const unpacked = (file: string) =>
    file.endsWith('.dz') || file.endsWith('.gz')
      ? gunzipCapped(file, readBytes(file), cap)
      : readBytes(file);

  const idx = unpacked(idxFile);
  if (idx.length !== idxfilesize) {
    throw new ImportError(
      `${idxFile}: ${idx.length} bytes, but ${ifo} gives idxfilesize=${idxfilesize}`,
    );
  }
  const entries: IndexEntry[] = [];
  for (let at = 0; at < idx.length;) {
    const n = entries.length + 1;
    const end = idx.indexOf(0, at);
    if (end < 0 || end + 1 + offsetBytes + 4 > idx.length) {
      throw new ImportError(
        `${idxFile}: entry ${n} (byte ${at + 1}): cut short: the file ends ${end < 0 ? 'inside its word' : `before its ${offsetBytes * 8}-bit offset and size`}`,
      );
    }
    const word = decodeWord(idxFile, n, idx.subarray(at, end));
    const offset =
      offsetBytes === 8 ? Number(idx.readBigUInt64BE(end + 1)) : idx.readUInt32BE(end + 1);
    entries.push({ word, offset, size: idx.readUInt32BE(end + 1 + offsetBytes) });
    at = end + 1 + offsetBytes + 4;
  }
  if (entries.length !== wordcount) {
    throw new ImportError(
      `${ifo}:${info.get('wordcount')!.line}: wordcount=${wordcount}, but ${idxFile} holds ${entries.length} entr${entries.length === 1 ? 'y' : 'ies'}`,
    );
  }

  const dict = unpacked(dictFile);
  entries.forEach(({ word, offset, size }, i) => {
    if (offset + size > dict.length) {
      throw new ImportError(
        `${idxFile}: entry ${i + 1} (${quote(word)}): its data, ${size} bytes at byte ${offset}, run past the end of ${dictFile} (${dict.length} bytes)`,
      );
    }
  });

  const myanmarHeadwords = entries.filter(({ word }) => MYANMAR_LETTER.test(word)).length;
  const direction = myanmarHeadwords * 2 > entries.length ? 'karen' : 'english';
  const result: Stardict = {
    karen: [],
    english: [],
    findings: [],
    bookname,
    source: options.source ?? (bookname || basename(ifo)),
    direction,
    entries: entries.length,
    myanmarHeadwords,
    synonyms: 0,
    leftOut: new Map(),
    read: [idxFile, dictFile, ...(synFile ? [synFile] : [])],
  };
  const { source } = result;
  const [headScript, textScript]: Script[] =
    direction === 'karen' ? ['karen', 'english'] : ['english', 'karen'];

  const add = (file: string, n: number, word: string, text: string) => {
    const at = { file, line: n, entry: true };
    if (word.trim() === '') {
      result.findings.push({
        kind: 'empty-headword',
        severity: 'error',
        at: { ...at, field: 'word' },
        message: 'empty headword',
      });
      return;
    }
    result.findings.push(...checkValue(word, { ...at, field: 'word' }, headScript));
    if (direction === 'karen') result.karen.push({ record: { karen: word, english: text }, ...at });
    else {
      const record = { word, verb: '', meaning: text, const: '', source };
      result.english.push({ record, ...at });
    }
  };

  const texts = entries.map(({ word, offset, size }, i) => {
    const place = `${idxFile}: entry ${i + 1} (${quote(word)})`;
    const data = dict.subarray(offset, offset + size);
    const parts: string[] = [];
    for (const { type, bytes } of fieldsOf(place, data, sequence)) {
      if (!'mhg'.includes(type)) {
        result.leftOut.set(type, (result.leftOut.get(type) ?? 0) + 1);
        continue;
      }
      let text: string;
      try {
        text = utf8.decode(bytes);
      } catch {
        throw new ImportError(
          `${place}: its ${FIELD_TYPES[type]} in ${dictFile} is not valid UTF-8`,
        );
      }
      text = (type === 'm' ? text : htmlText(text)).trim();
      if (text !== '') parts.push(text);
    }
    const text = parts.join('\n');
    if (text === '') {
      result.findings.push({
        kind: 'no-gloss',
        severity: 'warning',
        at: { file: idxFile, line: i + 1, entry: true, field: 'definition' },
        message: `${quote(word)} has no text; the entry is left out`,
      });
      return undefined;
    }
    result.findings.push(
      ...checkValue(
        text,
        { file: idxFile, line: i + 1, entry: true, field: 'definition' },
        textScript,
      ),
    );
    add(idxFile, i + 1, word, text);
    return text;
  });

  if (synFile) {
    const syn = readBytes(synFile);
    let n = 0;
    for (let at = 0; at < syn.length;) {
      n++;
      const end = syn.indexOf(0, at);
      if (end < 0 || end + 5 > syn.length)
        throw new ImportError(`${synFile}: entry ${n} (byte ${at + 1}): cut short`);
      const word = decodeWord(synFile, n, syn.subarray(at, end));
      const target = syn.readUInt32BE(end + 1);
      if (target >= entries.length) {
        throw new ImportError(
          `${synFile}: entry ${n} (${quote(word)}): names entry ${target} of ${idxFile}, which holds ${entries.length}`,
        );
      }
      const text = texts[target];
      if (text !== undefined) add(synFile, n, word, text);
      at = end + 5;
    }
    if (n !== synwordcount) {
      const line = info.get('synwordcount')?.line;
      throw new ImportError(
        `${line ? `${ifo}:${line}: synwordcount=${synwordcount}` : `${ifo}: no synwordcount`}, but ${synFile} holds ${n} entr${n === 1 ? 'y' : 'ies'}`,
      );
    }
    result.synonyms = n;
  }
  return result;
}

function decodeWord(file: string, n: number, bytes: Uint8Array): string {
  try {
    return utf8.decode(bytes);
  } catch {
    throw new ImportError(`${file}: entry ${n}: the word is not valid UTF-8`);
  }
}

/** The typed fields of one entry's data; `place` names the entry in messages. */
function fieldsOf(
  place: string,
  data: Buffer,
  sequence: string | undefined,
): { type: string; bytes: Buffer }[] {
  const fields: { type: string; bytes: Buffer }[] = [];
  const fail = (type: string, why: string): never => {
    throw new ImportError(`${place}: its field of type ${JSON.stringify(type)} ${why}`);
  };
  let at = 0;
  const take = (type: string, last: boolean) => {
    if (/^[a-z]$/.test(type)) {
      const end = data.indexOf(0, at);
      // The last field of a sametypesequence has no end mark; text without
      // a sequence may lack the mark at the end of the data too.
      if (end < 0 && sequence && !last) fail(type, 'has no NUL to end it');
      const stop = last || end < 0 ? data.length : end;
      fields.push({ type, bytes: data.subarray(at, stop) });
      at = stop === data.length ? data.length : stop + 1;
    } else if (/^[A-Z]$/.test(type)) {
      if (last) {
        fields.push({ type, bytes: data.subarray(at) });
        at = data.length;
        return;
      }
      if (at + 4 > data.length) fail(type, 'is cut short before its size');
      const size = data.readUInt32BE(at);
      if (at + 4 + size > data.length) fail(type, `(${size} bytes) runs past the entry's data`);
      fields.push({ type, bytes: data.subarray(at + 4, at + 4 + size) });
      at += 4 + size;
    } else fail(type, 'is of no type StarDict defines');
  };
  if (sequence) {
    [...sequence].forEach((type, i) => take(type, i === sequence.length - 1));
  } else {
    while (at < data.length) take(String.fromCharCode(data[at++]), false);
  }
  return fields;
}
