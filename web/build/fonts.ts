// The two Geist faces the style sheet declares as variable fonts (weights 100
// to 900), packed as WOFF with TrueType outlines, the signature the origin's
// sniff table types as "application/font-woff". The npm packages ship the
// variable fonts as WOFF2 only (subset by script; the Latin subset is packed),
// so each build converts them with fontTools: Debian's python3-fonttools, with
// python3-brotli to read WOFF2. The font's own time stamps are kept, so the
// output is the same on every run.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class FontError extends Error {}

export const GEIST_SOURCES = {
  sans: ['@fontsource-variable/geist', 'geist-latin-wght-normal.woff2'],
  mono: ['@fontsource-variable/geist-mono', 'geist-mono-latin-wght-normal.woff2'],
} as const;

// Debian's interpreter, where python3-fonttools installs, before whatever
// `python3` comes first on the path (a virtual environment may lack fontTools).
const PYTHONS = ['/usr/bin/python3', 'python3'];

// Reads each WOFF2 named on the command line and writes it as WOFF to the
// path after it.
const CONVERT = `
import sys
from fontTools.ttLib import TTFont
args = sys.argv[1:]
for source, target in zip(args[0::2], args[1::2]):
    font = TTFont(source, recalcTimestamp=False)
    font.flavor = "woff"
    font.save(target, reorderTables=True)
`;

/** Converts each [source WOFF2, target WOFF] pair; throws a FontError naming what is missing. */
export function convertToWoff(pairs: readonly (readonly [string, string])[]): void {
  const args = pairs.flat();
  const reasons: string[] = [];
  for (const python of PYTHONS) {
    const run = spawnSync(python, ['-c', CONVERT, ...args], { encoding: 'utf8' });
    if (run.status === 0) return;
    const why = run.error ? run.error.message : run.stderr.trim().split('\n').at(-1);
    reasons.push(`${python}: ${why}`);
  }
  throw new FontError(
    `cannot convert the Geist fonts to WOFF (${reasons.join('; ')}); install Debian's python3-fonttools and python3-brotli`,
  );
}

/** The two faces as WOFF, converted from the packages installed under `webRoot`. */
export function geistWoffs(webRoot: string): { sans: Buffer; mono: Buffer } {
  const source = (face: keyof typeof GEIST_SOURCES) =>
    join(webRoot, 'node_modules', GEIST_SOURCES[face][0], 'files', GEIST_SOURCES[face][1]);
  const work = mkdtempSync(join(tmpdir(), 'lexivane-fonts-'));
  try {
    const sans = join(work, 'sans.woff');
    const mono = join(work, 'mono.woff');
    convertToWoff([
      [source('sans'), sans],
      [source('mono'), mono],
    ]);
    return { sans: readFileSync(sans), mono: readFileSync(mono) };
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}
