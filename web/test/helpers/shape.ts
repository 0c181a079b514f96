// Shaping text with HarfBuzz's hb-shape (Debian's libharfbuzz-bin, the same
// library the web engine shapes with) and the Padauk font the program's Karen
// text is drawn in. The shaper puts a dotted circle (U+25CC) where a mark has
// no base or stands out of order, which real text never needs.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** HarfBuzz's shapers for Padauk: its Graphite rules, which the engine uses first, and OpenType. */
export const SHAPERS = ['graphite2', 'ot'] as const;

function padauk(): string {
  const [family, file] = execFileSync('fc-match', ['-f', '%{family}\n%{file}', 'Padauk'], {
    encoding: 'utf8',
  }).split('\n');
  if (!family.split(',').includes('Padauk'))
    throw new Error(`no Padauk font (fc-match gives ${family}): install fonts-sil-padauk`);
  return file;
}

function shape(lines: readonly string[], shaper: string, font: string): string[] {
  const dir = mkdtempSync(join(tmpdir(), 'lexivane-shape-'));
  try {
    const input = join(dir, 'lines.txt');
    writeFileSync(input, `${lines.join('\n')}\n`);
    return execFileSync(
      'hb-shape',
      [`--shapers=${shaper}`, '--no-positions', '--no-clusters', `--text-file=${input}`, font],
      { encoding: 'utf8', maxBuffer: 1 << 30 },
    )
      .trimEnd()
      .split('\n');
  } catch (error) {
    if ((error as NodeJS.ErrnoException).code === 'ENOENT')
      throw new Error('hb-shape not found: install libharfbuzz-bin (scripts/setup.sh does)');
    throw error;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// "[name=cluster+advance|...]", or less with the options above.
const glyphNames = (shaped: string) =>
  shaped
    .slice(1, -1)
    .split('|')
    .map((g) => g.split(/[=@+]/)[0]);

/** The indexes of the texts that `shaper` draws with a dotted circle in Padauk. */
export function withDottedCircle(texts: readonly string[], shaper: string): number[] {
  const font = padauk();
  const [circle] = shape(['\u25CC'], shaper, font).map(glyphNames);
  // One line each: hb-shape shapes a file line by line.
  const owner: number[] = [];
  const lines = texts.flatMap((text, i) =>
    text.split(/\r?\n/).map((line) => (owner.push(i), line)),
  );
  const shaped = shape(lines, shaper, font);
  if (shaped.length !== lines.length)
    throw new Error(`hb-shape gave ${shaped.length} lines for ${lines.length}`);
  const marked = new Set<number>();
  shaped.forEach((glyphs, l) => {
    if (glyphNames(glyphs).includes(circle[0])) marked.add(owner[l]);
  });
  return [...marked];
}
