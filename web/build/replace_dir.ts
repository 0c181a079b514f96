// Replacing a whole directory so that readers see the old one or the new one,
// never a mixture: the new content is written into a temporary sibling, the
// old directory is moved aside, the new one renamed into place, and only then
// is the old one removed. Used by the page build for its output directory and
// by the importer for the data directory it writes.
//
// The old directory is never removed before the new one is in place: if the
// second rename fails, the old one is renamed back; if even that fails, it is
// left where it was moved and the error says where. When the new one is in
// place but the old one cannot be removed, a LeftBehindError says both.
import { randomBytes } from 'node:crypto';
import { existsSync, mkdirSync, renameSync, rmSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';

export interface ReplaceOptions {
  /** The rename used for both moves; tests pass one that fails on purpose. */
  rename?: (from: string, to: string) => void;
  /** Removes the earlier directory once the new one is in place; likewise for tests. */
  remove?: (dir: string) => void;
}

export class ReplaceError extends Error {}

/** The new directory is in place; the earlier one, or what is left of it, is at `kept`. */
export class LeftBehindError extends ReplaceError {
  constructor(
    readonly target: string,
    readonly kept: string,
    readonly reason: string,
  ) {
    super(
      `${target}: the new directory is in place, but the earlier one could not be removed (${reason}); what is left of it is at ${kept}`,
    );
  }
}

const removeDir = (dir: string) => rmSync(dir, { recursive: true, force: true });

/** Makes `target` hold exactly what `fill` writes into the (empty) directory it is given. */
export function replaceDirectory(
  target: string,
  fill: (staging: string) => void,
  { rename = renameSync, remove = removeDir }: ReplaceOptions = {},
): void {
  const out = resolve(target);
  mkdirSync(dirname(out), { recursive: true });
  const tag = `${process.pid}-${randomBytes(4).toString('hex')}`;
  const staging = join(dirname(out), `.${basename(out)}.new-${tag}`);
  const retired = join(dirname(out), `.${basename(out)}.old-${tag}`);
  try {
    mkdirSync(staging);
    fill(staging);
    const hadOld = existsSync(out);
    if (hadOld) rename(out, retired);
    try {
      rename(staging, out);
    } catch (error) {
      if (hadOld) {
        try {
          rename(retired, out);
        } catch {
          throw new ReplaceError(
            `${out}: cannot move the new directory into place (${(error as Error).message}) nor the earlier one back; the earlier one is kept at ${retired}`,
          );
        }
      }
      throw new ReplaceError(
        `${out}: cannot move the new directory into place (${(error as Error).message}); ${hadOld ? 'the earlier one is back in place' : 'nothing was written'}`,
      );
    }
    if (hadOld) {
      try {
        remove(retired);
      } catch (error) {
        throw new LeftBehindError(out, retired, (error as Error).message);
      }
    }
  } finally {
    rmSync(staging, { recursive: true, force: true });
  }
}
