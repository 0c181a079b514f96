// Reading an input file as UTF-8 text. A file that cannot be read or is not
// valid UTF-8 stops the import; the message says where the first bad byte is.
// A byte-order mark at the start is dropped by the decoder; one anywhere else
// stays in the text, where the checks report it.
import { readFileSync } from 'node:fs';
import { ImportError } from './findings';

// The length of the longest prefix that is valid UTF-8 (an unfinished
// sequence at its end allowed), found by halving.
function validPrefix(bytes: Uint8Array): number {
  let good = 0;
  let bad = bytes.length;
  while (bad - good > 1) {
    const mid = (good + bad) >> 1;
    try {
      new TextDecoder('utf-8', { fatal: true }).decode(bytes.subarray(0, mid), { stream: true });
      good = mid;
    } catch {
      bad = mid;
    }
  }
  return good;
}

export function decodeUtf8(file: string, bytes: Uint8Array): string {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    const at = validPrefix(bytes);
    const line = bytes.subarray(0, at).reduce((n, b) => n + (b === 0x0a ? 1 : 0), 1);
    throw new ImportError(`${file}:${line}: not valid UTF-8 (byte ${at + 1} of the file); save it as UTF-8`);
  }
}

export function readText(file: string): string {
  let bytes: Buffer;
  try {
    bytes = readFileSync(file);
  } catch (error) {
    const code = (error as NodeJS.ErrnoException).code;
    const why = code === 'ENOENT' ? 'no such file' : code === 'EISDIR' ? 'a directory, not a file' : code ?? String(error);
    throw new ImportError(`${file}: cannot read: ${why}`);
  }
  return decodeUtf8(file, bytes);
}
