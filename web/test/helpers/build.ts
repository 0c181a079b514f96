// Builds the site once per test process into a temporary directory.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildSite } from '../../build/build';

let built: Promise<string> | undefined;

export function builtSite(): Promise<string> {
  built ??= (async () => {
    const out = join(mkdtempSync(join(tmpdir(), 'lexivane-web-')), 'out');
    await buildSite({ outDir: out });
    return out;
  })();
  return built;
}
