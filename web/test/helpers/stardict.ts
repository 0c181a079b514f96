// Writing small StarDict dictionaries for the importer's tests: the .ifo, the
// .idx of NUL-terminated words with big-endian offsets and sizes, the .dict of
// each entry's typed fields, an optional .syn, and the .dict.dz made by
// Debian's dictzip, the tool dictionary makers use.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

/** A field of an entry's data: its type and its text or bytes. */
export type Field = [type: string, content: string | Buffer];

export interface Dictionary {
  bookname: string;
  entries: [word: string, fields: Field[]][];
  /** Types of every entry's fields, given once; the fields then carry no type of their own. */
  sametypesequence?: string;
  offsetBits?: 32 | 64;
  /** Synonyms: a word and the position (from 0) of its entry. */
  synonyms?: [word: string, entry: number][];
  dictzip?: boolean;
  /** .ifo lines put in place of the ones written, or after them. */
  ifo?: Record<string, string>;
}

const u32 = (n: number) => {
  const b = Buffer.alloc(4);
  b.writeUInt32BE(n);
  return b;
};

// One field as the .dict holds it: text ends with a NUL, binary data begins
// with its size; the last field of a sametypesequence has neither.
function fieldBytes([type, content]: Field, typed: boolean, last: boolean): Buffer {
  const bytes = Buffer.from(content);
  const body = /[a-z]/.test(type)
    ? last
      ? bytes
      : Buffer.concat([bytes, Buffer.of(0)])
    : last
      ? bytes
      : Buffer.concat([u32(bytes.length), bytes]);
  return typed ? Buffer.concat([Buffer.from(type), body]) : body;
}

/** Writes NAME.ifo, .idx, .dict (or .dict.dz) and .syn into `dir`; returns the .ifo's path. */
export function writeStardict(dir: string, name: string, dictionary: Dictionary): string {
  const { entries, sametypesequence: sequence, offsetBits = 32 } = dictionary;
  const data: Buffer[] = [];
  const index: Buffer[] = [];
  let offset = 0;
  for (const [word, fields] of entries) {
    const bytes = Buffer.concat(
      fields.map((field, i) => fieldBytes(field, !sequence, !!sequence && i === fields.length - 1)),
    );
    const at = Buffer.alloc(offsetBits / 8);
    if (offsetBits === 64) at.writeBigUInt64BE(BigInt(offset));
    else at.writeUInt32BE(offset);
    index.push(Buffer.from(word), Buffer.of(0), at, u32(bytes.length));
    data.push(bytes);
    offset += bytes.length;
  }
  const idx = Buffer.concat(index);
  const base = join(dir, name);
  writeFileSync(`${base}.idx`, idx);
  writeFileSync(`${base}.dict`, Buffer.concat(data));
  if (dictionary.dictzip) {
    try {
      execFileSync('dictzip', ['-n', `${base}.dict`]);
    } catch (error) {
      if ((error as NodeJS.ErrnoException).code === 'ENOENT')
        throw new Error('dictzip not found: install dictzip (scripts/setup.sh does)');
      throw error;
    }
  }
  const ifo: Record<string, string> = {
    version: offsetBits === 64 ? '3.0.0' : '2.4.2',
    bookname: dictionary.bookname,
    wordcount: String(entries.length),
    idxfilesize: String(idx.length),
    ...(offsetBits === 64 ? { idxoffsetbits: '64' } : {}),
    ...(sequence ? { sametypesequence: sequence } : {}),
  };
  if (dictionary.synonyms) {
    const syn = dictionary.synonyms.flatMap(([word, entry]) => [
      Buffer.from(word),
      Buffer.of(0),
      u32(entry),
    ]);
    writeFileSync(`${base}.syn`, Buffer.concat(syn));
    ifo.synwordcount = String(dictionary.synonyms.length);
  }
  Object.assign(ifo, dictionary.ifo);
  const lines = Object.entries(ifo).map(([key, value]) => `${key}=${value}`);
  writeFileSync(`${base}.ifo`, `StarDict's dict ifo file\n${lines.join('\n')}\n`);
  return `${base}.ifo`;
}
