// Reading input files: as UTF-8 text, whole or in pieces for files too large
// to hold twice, and as bytes. A file that cannot be read or is not valid
// UTF-8 stops the import; the message says where the first bad byte is. A
// byte-order mark at the start is dropped; one anywhere else stays in the
// text, where the checks report it.
import { closeSync, openSync, readFileSync, readSync } from 'node:fs';
import { ImportError } from './findings';

const decodes = (bytes: Uint8Array, stream: boolean) => {
  try {
    new TextDecoder('utf-8', { fatal: true }).decode(bytes, { stream });
    return true;
  } catch {
    return false;
  }
};

// Where the first ill-formed sequence starts: after the longest prefix that
// decodes with an unfinished sequence allowed at its end (found by halving),
// or at the start of that unfinished sequence.
function firstBadByte(bytes: Uint8Array): number {
  let good = 0;
  let bad = bytes.length;
  while (bad - good > 1) {
    const mid = (good + bad) >> 1;
    if (decodes(bytes.subarray(0, mid), true)) good = mid;
    else bad = mid;
  }
  if (decodes(bytes.subarray(0, good), false)) return good;
  let start = good - 1;
  while (start > 0 && (bytes[start] & 0xc0) === 0x80) start--;
  return start;
}

function lineBreaks(bytes: Uint8Array, end = bytes.length): number {
  let n = 0;
  for (let at = bytes.indexOf(0x0a); at >= 0 && at < end; at = bytes.indexOf(0x0a, at + 1)) n++;
  return n;
}

const isUtf16 = (bytes: Uint8Array) =>
  (bytes[0] === 0xff && bytes[1] === 0xfe) || (bytes[0] === 0xfe && bytes[1] === 0xff);
const hasUtf8Mark = (bytes: Uint8Array) =>
  bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf;

// The decoder keeps a mark at the start too: the pieces of one file are
// decoded one by one, and only the file's first may lose it.
const decoder = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

/** `bytes`, which start at line `line` and byte `offset` of the file, as text. */
function decodePiece(file: string, bytes: Uint8Array, line: number, offset: number): string {
  try {
    return decoder.decode(bytes);
  } catch {
    const at = firstBadByte(bytes);
    throw new ImportError(
      `${file}:${line + lineBreaks(bytes, at)}: not valid UTF-8 (byte ${offset + at + 1} of the file); save it as UTF-8`,
    );
  }
}

function refuseUtf16(file: string, bytes: Uint8Array): void {
  // What spreadsheets write as "Unicode text".
  if (isUtf16(bytes))
    throw new ImportError(`${file}: UTF-16 text, not UTF-8; save it as UTF-8 (as "CSV UTF-8")`);
}

export function decodeUtf8(file: string, bytes: Uint8Array): string {
  refuseUtf16(file, bytes);
  const start = hasUtf8Mark(bytes) ? 3 : 0;
  return decodePiece(file, bytes.subarray(start), 1, start);
}

function cannotRead(file: string, error: unknown): ImportError {
  const code = (error as NodeJS.ErrnoException).code;
  const why =
    code === 'ENOENT'
      ? 'no such file'
      : code === 'EISDIR'
        ? 'a directory, not a file'
        : (code ?? String(error));
  return new ImportError(`${file}: cannot read: ${why}`);
}

export function readBytes(file: string): Buffer {
  try {
    return readFileSync(file);
  } catch (error) {
    throw cannotRead(file, error);
  }
}

export function readText(file: string): string {
  return decodeUtf8(file, readBytes(file));
}

// Where the bytes up to `end` stop being whole characters: before a lead
// byte in the last three whose sequence is not complete.
function wholeCharactersEnd(bytes: Uint8Array, end: number): number {
  for (let at = end - 1; at >= Math.max(0, end - 3); at--) {
    const b = bytes[at];
    if ((b & 0xc0) === 0x80) continue;
    const length = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
    return at + length > end ? at : end;
  }
  return end;
}

/**
 * Hands the text of `file` to `take` piece by piece, each ending on a whole
 * character, so that a file of any size is read in little memory.
 */
export function readTextInPieces(
  file: string,
  take: (text: string) => void,
  pieceBytes = 1 << 16,
): void {
  let fd: number;
  try {
    fd = openSync(file, 'r');
  } catch (error) {
    throw cannotRead(file, error);
  }
  const read = (into: Buffer, at: number, length: number, position: number) => {
    try {
      return readSync(fd, into, at, length, position);
    } catch (error) {
      throw cannotRead(file, error);
    }
  };
  try {
    const head = Buffer.alloc(3);
    const headLength = read(head, 0, 3, 0);
    refuseUtf16(file, head.subarray(0, headLength));
    let offset = hasUtf8Mark(head) ? 3 : 0; // where buffer[0] is in the file
    const buffer = Buffer.allocUnsafe(pieceBytes + 3);
    let carried = 0; // bytes of an unfinished character moved to the front
    let line = 1;
    for (;;) {
      const got = read(buffer, carried, pieceBytes, offset + carried);
      const end = carried + got;
      if (end === 0) return;
      // At the end of the file an unfinished character is decoded, and refused.
      const whole = got === 0 ? end : wholeCharactersEnd(buffer, end);
      const piece = buffer.subarray(0, whole);
      take(decodePiece(file, piece, line, offset));
      line += lineBreaks(piece);
      offset += whole;
      buffer.copy(buffer, 0, whole, end);
      carried = end - whole;
      if (got === 0) return;
    }
  } finally {
    closeSync(fd);
  }
}
