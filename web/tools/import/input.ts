// Reading an input file as UTF-8 text. A file that cannot be read or is not
// valid UTF-8 stops the import; the message says where the first bad byte is.
// A byte-order mark at the start is dropped by the decoder; one anywhere else
// stays in the text, where the checks report it.
import { readFileSync } from 'node:fs';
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

export function decodeUtf8(file: string, bytes: Uint8Array): string {
  if ((bytes[0] === 0xff && bytes[1] === 0xfe) || (bytes[0] === 0xfe && bytes[1] === 0xff)) {
    // What spreadsheets write as "Unicode text".
    throw new ImportError(`${file}: UTF-16 text, not UTF-8; save it as UTF-8 (as "CSV UTF-8")`);
  }
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    const at = firstBadByte(bytes);
    const line = bytes.subarray(0, at).reduce((n, b) => n + (b === 0x0a ? 1 : 0), 1);
    throw new ImportError(
      `${file}:${line}: not valid UTF-8 (byte ${at + 1} of the file); save it as UTF-8`,
    );
  }
}

export function readText(file: string): string {
  let bytes: Buffer;
  try {
    bytes = readFileSync(file);
  } catch (error) {
    const code = (error as NodeJS.ErrnoException).code;
    const why =
      code === 'ENOENT'
        ? 'no such file'
        : code === 'EISDIR'
          ? 'a directory, not a file'
          : (code ?? String(error));
    throw new ImportError(`${file}: cannot read: ${why}`);
  }
  return decodeUtf8(file, bytes);
}
