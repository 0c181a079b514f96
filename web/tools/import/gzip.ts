// Gzip'd inputs (StarDict's .dict.dz, dictzip's gzip with random-access
// chunks, and .idx.gz): the whole stream, expanded to at most a cap so that
// a small file cannot fill the memory. Cut-short and corrupt streams are
// refused with the file's name.
import { gunzipSync } from 'node:zlib';
import { ImportError } from './findings';

/** The most a compressed input may expand to. */
export const MAX_EXPANDED_BYTES = 2 ** 30;

const amount = (bytes: number) =>
  bytes % 2 ** 30 === 0 ? `${bytes / 2 ** 30} GiB` : `${bytes} bytes`;

export function gunzipCapped(file: string, bytes: Uint8Array, cap = MAX_EXPANDED_BYTES): Buffer {
  try {
    return gunzipSync(bytes, { maxOutputLength: cap });
  } catch (error) {
    const { code, message } = error as NodeJS.ErrnoException;
    if (code === 'ERR_BUFFER_TOO_LARGE')
      throw new ImportError(`${file}: expands past ${amount(cap)}; not read`);
    if (code === 'Z_BUF_ERROR')
      throw new ImportError(`${file}: cut short: the compressed data end before their end mark`);
    if (code === 'Z_DATA_ERROR') throw new ImportError(`${file}: not valid gzip data: ${message}`);
    throw error;
  }
}
