// Bundles the page scripts with esbuild, one bundle per script role.
//
// Documents load their scripts with `async`, so they may run in any order.
// Each bundle is therefore wrapped as a queue item for the loader
// (src/runtime/loader.ts): [name, dependencies, factory]. Code shared between
// bundles is not copied: a bundle that imports a module another bundle
// provides (preact, its hooks, the dictionary panel, the page module) reads
// it through `__lx_require` at run time, and the providing bundle registers
// it with `__lx_define`. The dependencies of a bundle are exactly the shared
// modules it imports, found while bundling.
import * as esbuild from 'esbuild';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import type { KarenKeySet, KarenLayoutData } from '../src/keys/karen_key_set';
import { karenLayoutData } from './karen_keys';
import { SCRIPTS, type ScriptRole } from './paths';

const WEB_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const src = (path: string) => resolve(WEB_ROOT, 'src', path);

// Module ids that bundles share, and where each one's code comes from.
const SHARED: Record<string, string> = {
  preact: 'preact',
  'preact/jsx-runtime': 'preact/jsx-runtime',
  'preact/hooks': 'preact/hooks',
  'preact/debug': 'preact/debug',
  panel: src('components/DictionaryPanel.tsx'),
  page: '',
};

interface ModuleBundle {
  role: ScriptRole;
  // Module ids this bundle defines, each from its SHARED source or the given file.
  provides?: Record<string, string>;
  // A file run for its effect once the bundle's dependencies are defined.
  run?: string;
  // Dependencies beyond those found in the imports.
  after?: string[];
}

const pageBundle = (role: ScriptRole, file: string): ModuleBundle => ({
  role,
  provides: { page: src(file) },
});

const BUNDLES: ModuleBundle[] = [
  {
    role: 'runtime',
    provides: { preact: 'preact', 'preact/jsx-runtime': 'preact/jsx-runtime' },
    after: ['polyfills'],
  },
  { role: 'hooks', provides: { 'preact/hooks': 'preact/hooks' } },
  { role: 'panel', provides: { panel: SHARED.panel } },
  pageBundle('indexPage', 'pages/index.tsx'),
  pageBundle('dictionaryPage', 'pages/dictionary.tsx'),
  pageBundle('coffeePage', 'pages/coffee.tsx'),
  pageBundle('notFoundPage', 'pages/not_found.tsx'),
  { role: 'startup', run: src('runtime/main_app.ts') },
  { role: 'polyfills', run: src('runtime/polyfills.ts') },
  { role: 'layout', provides: { layout: src('document.tsx') } },
  { role: 'framework', provides: { 'preact/debug': 'preact/debug' } },
  { role: 'main', provides: { 'page-tree': src('runtime/page_tree.ts') } },
  { role: 'pagesApp', provides: { app: src('runtime/app_shell.tsx') } },
  { role: 'pagesError', provides: { error: src('pages/not_found.tsx') } },
];

const COMMON: esbuild.BuildOptions = {
  bundle: true,
  write: false,
  format: 'iife',
  target: 'es2020',
  minify: true,
  legalComments: 'none',
  jsx: 'automatic',
  jsxImportSource: 'preact',
  absWorkingDir: WEB_ROOT,
  logLevel: 'silent',
};

const exportNames = new Map<string, string[]>();
async function namesOf(id: string): Promise<string[]> {
  if (id === 'page') return ['default'];
  let names = exportNames.get(id);
  if (!names) {
    const source = SHARED[id];
    const module = await import(source.startsWith('/') ? pathToFileURL(source).href : source);
    names = Object.keys(module).filter((name) => name !== '__esModule');
    exportNames.set(id, names);
  }
  return names;
}

function stripExtension(path: string): string {
  return path.replace(/\.(tsx?|jsx?)$/, '');
}

// Turns imports of shared modules that this bundle does not provide into
// reads from the loader, and records them as the bundle's dependencies.
function sharedModules(provided: Set<string>, used: Set<string>): esbuild.Plugin {
  const byFile = new Map<string, string>();
  for (const [id, source] of Object.entries(SHARED)) {
    if (source.startsWith('/')) byFile.set(stripExtension(source), id);
  }
  return {
    name: 'lexivane-shared',
    setup(build) {
      build.onResolve({ filter: /.*/ }, (args) => {
        if (args.kind === 'entry-point') return undefined;
        let id: string | undefined;
        if (args.path === 'lexivane:page') id = 'page';
        else if (args.path in SHARED && !SHARED[args.path].startsWith('/')) id = args.path;
        else if (args.path.startsWith('.'))
          id = byFile.get(stripExtension(resolve(args.resolveDir, args.path)));
        if (id === undefined || provided.has(id)) return undefined;
        used.add(id);
        return { path: id, namespace: 'lexivane-shared' };
      });
      build.onLoad({ filter: /.*/, namespace: 'lexivane-shared' }, async (args) => {
        const lines = [`const m = __lx_require(${JSON.stringify(args.path)});`];
        for (const name of await namesOf(args.path)) {
          lines.push(
            name === 'default' ? 'export default m.default;' : `export const ${name} = m.${name};`,
          );
        }
        return { contents: lines.join('\n'), loader: 'js' };
      });
    },
  };
}

async function bundleModule(bundle: ModuleBundle, define: Record<string, string>): Promise<string> {
  const provided = new Set(Object.keys(bundle.provides ?? {}));
  const used = new Set<string>(bundle.after ?? []);
  const entry = bundle.run
    ? { entryPoints: [bundle.run] }
    : {
        stdin: {
          contents: Object.entries(bundle.provides ?? {})
            .map(
              ([id, source], i) =>
                `import * as m${i} from ${JSON.stringify(source)};\n__lx_define(${JSON.stringify(id)}, m${i});`,
            )
            .join('\n'),
          resolveDir: WEB_ROOT,
          sourcefile: `${bundle.role}.entry.js`,
        },
      };
  const result = await esbuild.build({
    ...COMMON,
    ...entry,
    define,
    plugins: [sharedModules(provided, used)],
  });
  const code = result.outputFiles![0].text;
  const deps = [...used].sort();
  return (
    `(self.__lexivane=self.__lexivane||[]).push([${JSON.stringify(bundle.role)},${JSON.stringify(deps)},` +
    `function(__lx_require,__lx_define){\n${code}}]);\n`
  );
}

async function bundlePlain(file: string): Promise<string> {
  const result = await esbuild.build({ ...COMMON, entryPoints: [file] });
  return result.outputFiles![0].text;
}

/**
 * The desktop search provider's script: the page's lookup modules and the
 * answers assembled from them, in one plain bundle that sets
 * `globalThis.lexivaneSearch` (src/lookup/desktop_search_entry.ts). The
 * provider evaluates it in JavaScriptCore, outside any page, so it shares
 * nothing through the loader.
 */
export async function buildSearchProviderScript(): Promise<string> {
  // Not minified: an exception's report on the provider's standard error
  // then names the function and a line of the source that threw.
  const result = await esbuild.build({
    ...COMMON,
    minify: false,
    entryPoints: [src('lookup/desktop_search_entry.ts')],
  });
  return result.outputFiles![0].text;
}

// Scripts each document loads, in order; all of them `async`. With no page
// (the not-found document) only the shared scripts load: the start-up script
// waits for a page module that never comes, so nothing takes the markup over.
export function documentScripts(
  page: 'indexPage' | 'dictionaryPage' | 'coffeePage' | null,
): string[] {
  const own =
    page === null ? [] : page === 'coffeePage' ? [SCRIPTS[page]] : [SCRIPTS.panel, SCRIPTS[page]];
  return [
    SCRIPTS.loader,
    SCRIPTS.runtime,
    SCRIPTS.hooks,
    ...own,
    SCRIPTS.startup,
    SCRIPTS.polyfills,
  ];
}

function manifests(): Record<'buildManifest' | 'ssgManifest', string> {
  const routes = {
    '/': documentScripts('indexPage'),
    '/dictionary': documentScripts('dictionaryPage'),
    '/coffee': documentScripts('coffeePage'),
  };
  return {
    buildManifest:
      `self.__LEXIVANE_BUILD_MANIFEST=${JSON.stringify({ routes, pageTrees: { '/': '/index.txt', '/dictionary': '/dictionary.txt', '/coffee': '/coffee.txt' } })};` +
      'self.__LEXIVANE_BUILD_MANIFEST_CB&&self.__LEXIVANE_BUILD_MANIFEST_CB();\n',
    ssgManifest: `self.__LEXIVANE_SSG_MANIFEST=new Set(${JSON.stringify(Object.keys(routes))});\n`,
  };
}

// Builds every script; keys are output paths. The Karen key panel's keys
// (computed from the data being packed) and, worked out from them, the names
// and extra keys of its layout view are written into the scripts.
export async function buildScripts(
  karenKeys: KarenKeySet = [],
  karenLayout: KarenLayoutData = karenLayoutData(karenKeys),
): Promise<Map<string, string>> {
  const out = new Map<string, string>();
  const define = {
    __LEXIVANE_KAREN_KEYS__: JSON.stringify(karenKeys),
    __LEXIVANE_KAREN_LAYOUT__: JSON.stringify(karenLayout),
  };
  const modules = await Promise.all(
    BUNDLES.map(async (b) => [SCRIPTS[b.role], await bundleModule(b, define)] as const),
  );
  for (const [path, code] of modules) out.set(path, code);
  out.set(SCRIPTS.loader, await bundlePlain(src('runtime/loader.ts')));
  const m = manifests();
  out.set(SCRIPTS.buildManifest, m.buildManifest);
  out.set(SCRIPTS.ssgManifest, m.ssgManifest);
  return out;
}
