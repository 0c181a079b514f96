// Builds the site once per test process into a temporary directory, which
// is removed when the process ends.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildSite } from '../../build/build';

let built: Promise<string> | undefined;

export function builtSite(): Promise<string> {
  built ??= (async () => {
    const dir = mkdtempSync(join(tmpdir(), 'lexivane-web-'));
    process.once('exit', () => rmSync(dir, { recursive: true, force: true }));
    const out = join(dir, 'out');
    await buildSite({ outDir: out });
    return out;
  })();
  return built;
}
