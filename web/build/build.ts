// The page build: writes the whole output directory that the asset table
// packs. Usage: tsx build/build.ts --out <dir> [--data <dir>]
//
// The data files are checked first; everything is then built in memory,
// checked against the expected set of paths, written into a temporary sibling
// of the output directory and only then renamed into place (replace_dir.ts).
// A failed build leaves an existing output directory as it was.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import {
  BOKOR_TTF,
  DEFINITIONS_FILE,
  GEIST_MONO_WOFF,
  GEIST_SANS_WOFF,
  PRONUNCIATION_FILE,
  SEARCH_PROVIDER_SCRIPT,
  STYLE_SHEET,
  WORD_FORMS_FILE,
} from '../src/site';
import { DataError, readDataDir } from './data';
import { definitionsFile, DefinitionsError } from './definitions';
import { renderDocuments } from './documents';
import { drawFavicon } from './favicon';
import { FontError, geistWoffs } from './fonts';
import { karenKeysOfFile, UnicodeDataError } from './karen_keys';
import { OUTPUT_PATHS, SVG_FILES } from './paths';
import { pronunciationFile, PronunciationError } from './pronunciation';
import { replaceDirectory, ReplaceError } from './replace_dir';
import { buildScripts, buildSearchProviderScript } from './scripts';
import { wordFormsFile, WordFormsError } from './word_forms';

export const WEB_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');
export const DEFAULT_DATA_DIR = join(WEB_ROOT, 'data');

export interface BuildOptions {
  outDir: string;
  dataDir?: string;
}

export class BuildError extends Error {}

// Every output file, keyed by its path in the output directory.
export async function buildFiles(
  dataDir: string = DEFAULT_DATA_DIR,
): Promise<Map<string, Buffer | string>> {
  const files = new Map<string, Buffer | string>();
  const data = readDataDir(dataDir);
  for (const [name, bytes] of data) files.set(`/${name}`, bytes);
  files.set(PRONUNCIATION_FILE, pronunciationFile(data.get('cenglishtokaren.json')!));
  files.set(WORD_FORMS_FILE, wordFormsFile(data.get('cenglishtokaren.json')!));
  files.set(DEFINITIONS_FILE, definitionsFile(data.get('cenglishtokaren.json')!));

  for (const [path, text] of renderDocuments()) files.set(path, text);
  const karenKeys = karenKeysOfFile(data.get('karentoenglish.json')!);
  for (const [path, code] of await buildScripts(karenKeys)) files.set(path, code);
  files.set(SEARCH_PROVIDER_SCRIPT, await buildSearchProviderScript());

  files.set(STYLE_SHEET, readFileSync(join(WEB_ROOT, 'src/styles/globals.css')));
  const { sans, mono } = geistWoffs(WEB_ROOT);
  files.set(GEIST_SANS_WOFF, sans);
  files.set('/fonts/GeistVF.woff', sans);
  files.set(GEIST_MONO_WOFF, mono);
  files.set('/fonts/GeistMonoVF.woff', mono);
  files.set(BOKOR_TTF, readFileSync(join(WEB_ROOT, 'fonts/Bokor-Regular.ttf')));
  files.set('/favicon.ico', drawFavicon());
  for (const name of SVG_FILES) files.set(`/${name}`, readFileSync(join(WEB_ROOT, 'public', name)));

  const made = [...files.keys()].sort();
  if (made.join('\n') !== OUTPUT_PATHS.join('\n')) {
    const missing = OUTPUT_PATHS.filter((p) => !files.has(p));
    const extra = made.filter((p) => !OUTPUT_PATHS.includes(p));
    throw new BuildError(
      `output paths differ: missing ${missing.join(', ') || 'none'}; extra ${extra.join(', ') || 'none'}`,
    );
  }
  return files;
}

export async function buildSite({ outDir, dataDir }: BuildOptions): Promise<void> {
  const out = resolve(outDir);
  const files = await buildFiles(dataDir ? resolve(dataDir) : DEFAULT_DATA_DIR);

  replaceDirectory(out, (staging) => {
    for (const [path, content] of files) {
      const target = join(staging, path);
      mkdirSync(dirname(target), { recursive: true });
      writeFileSync(target, content);
    }
  });
}

async function main() {
  const { values } = parseArgs({ options: { out: { type: 'string' }, data: { type: 'string' } } });
  if (!values.out) {
    console.error('usage: build --out <dir> [--data <dir>]');
    process.exit(2);
  }
  try {
    await buildSite({ outDir: values.out, dataDir: values.data || undefined });
  } catch (error) {
    if (
      error instanceof DataError ||
      error instanceof BuildError ||
      error instanceof ReplaceError ||
      error instanceof FontError ||
      error instanceof UnicodeDataError ||
      error instanceof PronunciationError ||
      error instanceof WordFormsError ||
      error instanceof DefinitionsError
    ) {
      console.error(`build: ${error.message}`);
      process.exit(1);
    }
    throw error;
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
