// Writing the three data files: in the storage form of the shipped files
// (UTF-8 without a byte-order mark, two-space indentation, LF line ends, a
// final newline), checked by the page build's own data checks, into a
// temporary sibling of the output directory that is then renamed into place
// (the page build's replace_dir.ts). The output directory is written whole or
// not at all, an earlier import survives any failure, and a directory that
// holds anything but the three data files is never replaced. Only removing the
// earlier import once the new one is in place can fail after the write: that
// is no error, and the caller is told where the earlier one was left.
import { existsSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { checkDataFile, DataError } from '../../build/data';
import { DATA_FILES, type DataFileName } from '../../build/paths';
import {
  LeftBehindError,
  replaceDirectory,
  ReplaceError,
  type ReplaceOptions,
} from '../../build/replace_dir';
import { ImportError } from './findings';
import { collectGarbage } from './memory';

/**
 * The storage form of an array or an object of strings, as UTF-8: what
 * `${JSON.stringify(value, null, 2)}\n` gives, made a thousand members at a
 * time, so that a large file is never one string beside its bytes.
 */
export function storageForm(value: readonly object[] | Record<string, string>): Buffer {
  const array = Array.isArray(value);
  const members: readonly unknown[] = array ? value : Object.keys(value);
  const member = array
    ? (item: unknown) => JSON.stringify(item, null, 2).replaceAll('\n', '\n  ')
    : (name: unknown) =>
        `${JSON.stringify(name)}: ${JSON.stringify((value as Record<string, string>)[name as string])}`;
  const [open, close] = array ? ['[', ']'] : ['{', '}'];
  if (members.length === 0) return Buffer.from(`${open}${close}\n`);
  const parts: Buffer[] = [];
  for (let at = 0; at < members.length; at += 1000) {
    const run = members
      .slice(at, at + 1000)
      .map(member)
      .join(',\n  ');
    parts.push(Buffer.from(`${at === 0 ? `${open}\n  ` : ',\n  '}${run}`));
  }
  parts.push(Buffer.from(`\n${close}\n`));
  return Buffer.concat(parts);
}

/**
 * Checks the files as the page build will, then writes them as the whole
 * content of `outDir`. Returns a warning when the files were written but the
 * earlier import could not be removed.
 */
export function writeDataDir(
  outDir: string,
  files: ReadonlyMap<DataFileName, Uint8Array>,
  options: ReplaceOptions = {},
): string | undefined {
  const out = resolve(outDir);
  for (const name of DATA_FILES) {
    const bytes = files.get(name);
    if (bytes === undefined) throw new ImportError(`${name} was not made`);
    collectGarbage();
    try {
      checkDataFile(name, bytes);
    } catch (error) {
      if (error instanceof DataError)
        throw new ImportError(`the made ${name} fails the build's checks: ${error.message}`);
      throw error;
    }
  }
  if (existsSync(out)) {
    if (!statSync(out).isDirectory())
      throw new ImportError(`${outDir}: exists and is not a directory`);
    const others = readdirSync(out).filter(
      (entry) => !(DATA_FILES as readonly string[]).includes(entry),
    );
    if (others.length) {
      throw new ImportError(
        `${outDir}: holds other files (${others.join(', ')}); give a new or empty directory or one made by this import`,
      );
    }
  }

  try {
    replaceDirectory(
      out,
      (staging) => {
        for (const [name, bytes] of files) writeFileSync(join(staging, name), bytes);
      },
      options,
    );
  } catch (error) {
    if (error instanceof LeftBehindError) {
      return `the earlier content of ${outDir} could not be removed (${error.reason}); what is left of it is at ${error.kept}: remove it by hand`;
    }
    if (error instanceof ReplaceError) throw new ImportError(error.message);
    if ((error as NodeJS.ErrnoException).code === undefined) throw error;
    throw new ImportError(`${outDir}: cannot write: ${(error as Error).message}`);
  }
  return undefined;
}
