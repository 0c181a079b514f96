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

export const storageForm = (value: unknown) => `${JSON.stringify(value, null, 2)}\n`;

/**
 * Checks the files as the page build will, then writes them as the whole
 * content of `outDir`. Returns a warning when the files were written but the
 * earlier import could not be removed.
 */
export function writeDataDir(
  outDir: string,
  files: ReadonlyMap<DataFileName, string>,
  options: ReplaceOptions = {},
): string | undefined {
  const out = resolve(outDir);
  for (const name of DATA_FILES) {
    const text = files.get(name);
    if (text === undefined) throw new ImportError(`${name} was not made`);
    try {
      checkDataFile(name, new TextEncoder().encode(text));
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
        for (const [name, text] of files) writeFileSync(join(staging, name), text);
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
