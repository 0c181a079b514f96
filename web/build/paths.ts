// The output directory's paths: every file the build writes, by role. The
// asset table packs exactly these 43 files, so the build checks its output
// against OUTPUT_PATHS before anything is moved into place.
import {
  BOKOR_TTF,
  DEFINITIONS_FILE,
  PRONUNCIATION_FILE,
  GEIST_MONO_WOFF,
  SEARCH_PROVIDER_SCRIPT,
  GEIST_SANS_WOFF,
  STYLE_SHEET,
  WORD_FORMS_FILE,
} from '../src/site';

const CHUNKS = '/_next/static/chunks';
const BUILD_ID_DIR = '/_next/static/JYnfIdyzHX9XD3Ia06dJs';

export const SCRIPTS = {
  // Loaded by every document.
  loader: `${CHUNKS}/webpack-a05f68e3d168c82d.js`,
  runtime: `${CHUNKS}/4bd1b696-93d4ba6945000e13.js`,
  hooks: `${CHUNKS}/517-372d00a6e162ad28.js`,
  startup: `${CHUNKS}/main-app-623f917dda593f7f.js`,
  polyfills: `${CHUNKS}/polyfills-42372ed130431b0a.js`,
  // Loaded by "/" and "/dictionary".
  panel: `${CHUNKS}/85-9d8e734495ee3215.js`,
  // Page scripts.
  indexPage: `${CHUNKS}/app/page-c5ee27018cc951c6.js`,
  dictionaryPage: `${CHUNKS}/app/dictionary/page-b5f2b3b591d815b4.js`,
  coffeePage: `${CHUNKS}/app/coffee/page-80bf30b4a491e8dc.js`,
  // Loaded by no document.
  notFoundPage: `${CHUNKS}/app/_not-found/page-90685fd731bac551.js`,
  layout: `${CHUNKS}/app/layout-c3c4c7fa3c32dd3d.js`,
  framework: `${CHUNKS}/framework-0d635b52335dc518.js`,
  main: `${CHUNKS}/main-4084c69bfdc260b1.js`,
  pagesApp: `${CHUNKS}/pages/_app-d23763e3e6c904ff.js`,
  pagesError: `${CHUNKS}/pages/_error-9b7125ad1a1e68fa.js`,
  buildManifest: `${BUILD_ID_DIR}/_buildManifest.js`,
  ssgManifest: `${BUILD_ID_DIR}/_ssgManifest.js`,
} as const;

export type ScriptRole = keyof typeof SCRIPTS;

export const DATA_FILES = [
  'cenglishtokaren.json',
  'karentoenglish.json',
  'dictionary.json',
] as const;
export type DataFileName = (typeof DATA_FILES)[number];

export const SVG_FILES = ['file.svg', 'globe.svg', 'next.svg', 'vercel.svg', 'window.svg'] as const;

export const OUTPUT_PATHS: readonly string[] = [
  '/404.html',
  '/index.html',
  '/dictionary.html',
  '/coffee.html',
  '/index.txt',
  '/dictionary.txt',
  '/coffee.txt',
  STYLE_SHEET,
  GEIST_SANS_WOFF,
  GEIST_MONO_WOFF,
  '/fonts/GeistVF.woff',
  '/fonts/GeistMonoVF.woff',
  BOKOR_TTF,
  '/favicon.ico',
  ...SVG_FILES.map((name) => `/${name}`),
  ...DATA_FILES.map((name) => `/${name}`),
  // The English card's pronunciations, made from the English data file.
  PRONUNCIATION_FILE,
  // The irregular word forms of its headwords, from WordNet's exception lists.
  WORD_FORMS_FILE,
  // The English card's definitions, WordNet's senses of its keys.
  DEFINITIONS_FILE,
  // The desktop search provider's lookups, the page's own modules bundled.
  SEARCH_PROVIDER_SCRIPT,
  ...Object.values(SCRIPTS),
].sort();
