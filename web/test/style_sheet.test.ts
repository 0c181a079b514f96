// The hand-written style sheet: every class of the style vocabulary with
// exactly its declarations, no class outside the vocabulary, the font faces
// and the page-wide rules.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import postcss, { type AtRule, type Rule } from 'postcss';
import { OUTPUT_PATHS } from '../build/paths';

const css = readFileSync(new URL('../src/styles/globals.css', import.meta.url), 'utf8');
const root = postcss.parse(css);

const norm = (value: string) =>
  value
    .replace(/\s+/g, ' ')
    .replace(/\s*,\s*/g, ',')
    .trim();
const unescape = (selector: string) => selector.replace(/\\(.)/g, '$1');

interface Block {
  media: string | null;
  decls: Record<string, string>;
}

// Declarations by selector (unescaped), with the media query around them.
const blocks = new Map<string, Block[]>();
root.walkRules((rule: Rule) => {
  const parent = rule.parent as AtRule;
  const media = parent.type === 'atrule' && parent.name === 'media' ? norm(parent.params) : null;
  const decls: Record<string, string> = {};
  rule.walkDecls((d) => {
    decls[d.prop] = norm(d.value);
  });
  for (const selector of rule.selectors) {
    const key = unescape(selector);
    blocks.set(key, [...(blocks.get(key) ?? []), { media, decls }]);
  }
});

const RING_SHADOW = 'var(--lx-ring-offset-shadow),var(--lx-ring-shadow),var(--lx-shadow)';
const TRANSITION = 'cubic-bezier(0.4,0,0.2,1)';

// selector → declarations (media → declarations for `.container`).
const VOCABULARY: [string, Record<string, string>][] = [
  ['.flex', { display: 'flex' }],
  ['.inline-flex', { display: 'inline-flex' }],
  ['.inline-block', { display: 'inline-block' }],
  ['.flex-col', { 'flex-direction': 'column' }],
  ['.flex-grow', { 'flex-grow': '1' }],
  ['.shrink-0', { 'flex-shrink': '0' }],
  ['.items-center', { 'align-items': 'center' }],
  ['.justify-start', { 'justify-content': 'flex-start' }],
  ['.justify-between', { 'justify-content': 'space-between' }],
  ['.mx-auto', { 'margin-left': 'auto', 'margin-right': 'auto' }],
  ['.min-h-screen', { 'min-height': '100vh' }],
  ['.h-5', { height: '1.25rem' }],
  ['.w-5', { width: '1.25rem' }],
  ['.h-6', { height: '1.5rem' }],
  ['.w-11', { width: '2.75rem' }],
  ['.h-full', { height: '100%' }],
  ['.w-full', { width: '100%' }],
  ['.w-2/4', { width: '50%' }],
  ['.w-2/3', { width: '66.666667%' }],
  ['.max-h-[500px]', { 'max-height': '500px' }],
  ['.overflow-y-auto', { 'overflow-y': 'auto' }],
  ['.p-1', { padding: '0.25rem' }],
  ['.p-2', { padding: '0.5rem' }],
  ['.p-3', { padding: '0.75rem' }],
  ['.p-4', { padding: '1rem' }],
  ['.pl-2', { 'padding-left': '0.5rem' }],
  ['.mb-2', { 'margin-bottom': '0.5rem' }],
  ['.mb-4', { 'margin-bottom': '1rem' }],
  ['.my-2', { 'margin-top': '0.5rem', 'margin-bottom': '0.5rem' }],
  ['.mt-4', { 'margin-top': '1rem' }],
  ['.ml-2', { 'margin-left': '0.5rem' }],
  ['.ml-3', { 'margin-left': '0.75rem' }],
  ['.relative', { position: 'relative' }],
  ['.absolute', { position: 'absolute' }],
  ['.right-3', { right: '0.75rem' }],
  ['.top-1/2', { top: '50%' }],
  ['.transform.-translate-y-1/2', { transform: 'translateY(-50%)' }],
  ['.translate-x-0', { transform: 'translateX(0)' }],
  ['.translate-x-5', { transform: 'translateX(1.25rem)' }],
  ['.pointer-events-none', { 'pointer-events': 'none' }],
  ['.cursor-pointer', { cursor: 'pointer' }],
  ['.rounded', { 'border-radius': '0.25rem' }],
  ['.rounded-2xl', { 'border-radius': '1rem' }],
  ['.rounded-full', { 'border-radius': '9999px' }],
  ['.border', { 'border-width': '1px' }],
  ['.border-2', { 'border-width': '2px' }],
  ['.border-gray-300', { 'border-color': '#d1d5db' }],
  ['.border-transparent', { 'border-color': 'transparent' }],
  ['.bg-blue-950', { 'background-color': '#172554' }],
  ['.bg-red-950', { 'background-color': '#450a0a' }],
  ['.bg-gray-200', { 'background-color': '#e5e7eb' }],
  ['.bg-indigo-600', { 'background-color': '#4f46e5' }],
  ['.bg-white', { 'background-color': '#ffffff' }],
  ['.hover:bg-gray-100:hover', { 'background-color': '#f3f4f6' }],
  ['.text-white', { color: '#ffffff' }],
  ['.text-black', { color: '#000000' }],
  ['.text-gray-500', { color: '#6b7280' }],
  ['.text-gray-600', { color: '#4b5563' }],
  ['.text-gray-800', { color: '#1f2937' }],
  ['.text-sm', { 'font-size': '0.875rem', 'line-height': '1.25rem' }],
  ['.text-lg', { 'font-size': '1.125rem', 'line-height': '1.75rem' }],
  ['.text-xl', { 'font-size': '1.25rem', 'line-height': '1.75rem' }],
  ['.text-4xl', { 'font-size': '2.25rem', 'line-height': '2.5rem' }],
  ['.text-center', { 'text-align': 'center' }],
  ['.font-medium', { 'font-weight': '500' }],
  ['.font-semibold', { 'font-weight': '600' }],
  ['.font-bold', { 'font-weight': '700' }],
  ['.font-bokor', { 'font-family': 'Bokor,sans-serif' }],
  [
    '.antialiased',
    { '-webkit-font-smoothing': 'antialiased', '-moz-osx-font-smoothing': 'grayscale' },
  ],
  ['.opacity-80', { opacity: '0.8' }],
  [
    '.shadow',
    {
      '--lx-shadow': '0 1px 3px 0 rgba(0,0,0,0.1),0 1px 2px -1px rgba(0,0,0,0.1)',
      'box-shadow': RING_SHADOW,
    },
  ],
  ['.shadow-sm', { '--lx-shadow': '0 1px 2px 0 rgba(0,0,0,0.05)', 'box-shadow': RING_SHADOW }],
  [
    '.shadow-md',
    {
      '--lx-shadow': '0 4px 6px -1px rgba(0,0,0,0.1),0 2px 4px -2px rgba(0,0,0,0.1)',
      'box-shadow': RING_SHADOW,
    },
  ],
  [
    '.shadow-2xl',
    { '--lx-shadow': '0 25px 50px -12px rgba(0,0,0,0.25)', 'box-shadow': RING_SHADOW },
  ],
  ['.shadow-2xl.shadow-blue-200', { '--lx-shadow': '0 25px 50px -12px #bfdbfe' }],
  [
    '.ring-0',
    {
      '--lx-ring-offset-shadow': '0 0 0 var(--lx-ring-offset-width) var(--lx-ring-offset-color)',
      '--lx-ring-shadow': '0 0 0 calc(0px + var(--lx-ring-offset-width)) var(--lx-ring-color)',
      'box-shadow': RING_SHADOW,
    },
  ],
  ['.focus:outline-none:focus', { outline: '2px solid transparent', 'outline-offset': '2px' }],
  [
    '.focus:ring-2:focus',
    {
      '--lx-ring-offset-shadow': '0 0 0 var(--lx-ring-offset-width) var(--lx-ring-offset-color)',
      '--lx-ring-shadow': '0 0 0 calc(2px + var(--lx-ring-offset-width)) var(--lx-ring-color)',
      'box-shadow': RING_SHADOW,
    },
  ],
  ['.focus:ring-offset-2:focus', { '--lx-ring-offset-width': '2px' }],
  ['.focus:ring-indigo-600:focus', { '--lx-ring-color': '#4f46e5' }],
  ['.focus:ring-blue-500:focus', { '--lx-ring-color': '#3b82f6' }],
  ['.focus:ring-red-500:focus', { '--lx-ring-color': '#ef4444' }],
  [
    '.transition',
    {
      'transition-property':
        'color,background-color,border-color,text-decoration-color,fill,stroke,opacity,box-shadow,transform,filter,backdrop-filter',
      'transition-timing-function': TRANSITION,
      'transition-duration': '150ms',
    },
  ],
  [
    '.transition-colors',
    {
      'transition-property':
        'color,background-color,border-color,text-decoration-color,fill,stroke',
      'transition-timing-function': TRANSITION,
      'transition-duration': '150ms',
    },
  ],
  ['.duration-200', { 'transition-duration': '200ms' }],
  ['.ease-in-out', { 'transition-timing-function': TRANSITION }],
];

const VOCABULARY_CLASSES =
  `flex inline-flex inline-block flex-col flex-grow shrink-0 items-center justify-start
  justify-between container mx-auto min-h-screen h-5 w-5 h-6 w-11 h-full w-full w-2/4 w-2/3 max-h-[500px]
  overflow-y-auto p-1 p-2 p-3 p-4 pl-2 mb-2 mb-4 my-2 mt-4 ml-2 ml-3 relative absolute right-3 top-1/2 transform
  -translate-y-1/2 translate-x-0 translate-x-5 pointer-events-none cursor-pointer rounded rounded-2xl rounded-full
  border border-2 border-gray-300 border-transparent bg-blue-950 bg-red-950 bg-gray-200 bg-indigo-600 bg-white
  hover:bg-gray-100 text-white text-black text-gray-500 text-gray-600 text-gray-800 text-sm text-lg text-xl text-4xl
  text-center font-medium font-semibold font-bold font-bokor antialiased opacity-80 shadow shadow-sm shadow-md
  shadow-2xl shadow-blue-200 ring-0 focus:outline-none focus:ring-2 focus:ring-offset-2 focus:ring-indigo-600
  focus:ring-blue-500 focus:ring-red-500 transition transition-colors duration-200 ease-in-out`.split(
    /\s+/,
  );
const BODY_VARIABLE_CLASSES = ['__variable_geist_sans', '__variable_geist_mono'];
// The Karen key panel's own classes, in a block of their own at the end.
// The lookup hints' own classes, outside the vocabulary like the key panel's.
const HINT_CLASSES = ['lookup-hints', 'lookup-hints-heading', 'lookup-hint', 'lookup-hint-gloss'];
// The Karen reading's own classes, likewise.
const READING_CLASSES = ['karen-reading', 'karen-reading-meaning', 'karen-reading-help'];
const KEY_PANEL_CLASSES = [
  'karen-keys-toggle',
  'karen-keys',
  'karen-keys-row',
  'karen-key',
  'karen-key-wide',
  'karen-key-space',
  'karen-layout-switch',
  'karen-keyboard-row',
  'karen-keyboard-extra',
  'karen-keyboard-split',
  'karen-layout-key',
  'karen-layout-key-wide',
  'karen-layout-out',
  'karen-layout-latin',
  'karen-layout-blank',
  'karen-key-down',
  'karen-key-pending',
  'karen-layout-status',
];
const classesIn = (selector: string) =>
  [...selector.matchAll(/\.((?:\\.|[\w-])+)/g)].map((m) => unescape(m[1]));

// The detail card's greys, which sit on the page background, turn light in
// the dark scheme; no other class changes with the scheme.
const DARK = '(prefers-color-scheme: dark)';
const DARK_VARIANTS: Record<string, Record<string, string>> = {
  '.text-gray-500': { color: '#9ca3af' },
  '.text-gray-600': { color: '#d1d5db' },
  '.text-gray-800': { color: '#e5e7eb' },
};

test('every vocabulary class resolves to exactly its declarations, in the dark scheme too', () => {
  for (const [selector, decls] of VOCABULARY) {
    const found = blocks.get(selector);
    assert.ok(found, `${selector} is missing`);
    const dark = DARK_VARIANTS[selector];
    assert.deepEqual(
      found,
      [{ media: null, decls }, ...(dark ? [{ media: DARK, decls: dark }] : [])],
      selector,
    );
  }
  assert.deepEqual(blocks.get('.container'), [
    { media: null, decls: { width: '100%' } },
    ...[640, 768, 1024, 1280, 1536].map((w) => ({
      media: `(min-width: ${w}px)`,
      decls: { 'max-width': `${w}px` },
    })),
  ]);
});

test('the sheet names no class outside the vocabulary', () => {
  const vocabulary = new Set(VOCABULARY_CLASSES);
  const allowed = new Set([
    ...vocabulary,
    ...BODY_VARIABLE_CLASSES,
    ...KEY_PANEL_CLASSES,
    ...HINT_CLASSES,
    ...READING_CLASSES,
  ]);
  const used = new Set<string>();
  root.walkRules((rule) => rule.selectors.forEach((s) => classesIn(s).forEach((c) => used.add(c))));
  assert.deepEqual(
    [...used].filter((c) => !allowed.has(c)),
    [],
  );
  assert.deepEqual(
    [...vocabulary].filter((c) => !used.has(c)),
    [],
  );
});

test('font faces: Bokor bare, geist faces with weights, swap and Arial fallbacks, the Karen face last', () => {
  const faces: Record<string, Record<string, string>> = {};
  root.walkAtRules('font-face', (rule) => {
    const decls: Record<string, string> = {};
    rule.walkDecls((d) => {
      decls[d.prop] = norm(d.value);
    });
    faces[decls['font-family'].replace(/"/g, '')] = decls;
  });
  assert.deepEqual(faces.Bokor, { 'font-family': 'Bokor', src: 'url(/fonts/Bokor-Regular.ttf)' });
  for (const [family, path] of [
    ['geistSans', '/_next/static/media/4473ecc91f70f139-s.p.woff'],
    ['geistMono', '/_next/static/media/463dafcda517f24f-s.p.woff'],
  ]) {
    assert.equal(faces[family].src, `url(${path}) format("woff")`);
    assert.equal(faces[family]['font-weight'], '100 900');
    assert.equal(faces[family]['font-display'], 'swap');
    assert.ok(OUTPUT_PATHS.includes(path));
    assert.equal(faces[`${family} Fallback`].src, 'local("Arial")');
  }
  // Karen text: Padauk for the Myanmar script alone, enlarged, after every
  // family of the body's list, so that no Latin letter and no line's baseline
  // comes from it.
  assert.deepEqual(faces['Lexivane Karen'], {
    'font-family': '"Lexivane Karen"',
    src: 'local("Padauk")',
    'font-weight': '100 900',
    'unicode-range': 'U+1000-109F,U+A9E0-A9FF,U+AA60-AA7F,U+25CC',
    'size-adjust': '160%',
  });
  assert.deepEqual(
    blocks.get('body')!.map((b) => b.decls['font-family']),
    ['Arial,Helvetica,sans-serif', 'Arial,Helvetica,sans-serif,"Lexivane Karen"'],
  );
  assert.deepEqual(blocks.get('.__variable_geist_sans')![0].decls, {
    '--font-geist-sans': '"geistSans","geistSans Fallback"',
  });
  assert.deepEqual(blocks.get('.__variable_geist_mono')![0].decls, {
    '--font-geist-mono': '"geistMono","geistMono Fallback"',
  });
});

test('page colours, light and dark, and the base rules', () => {
  assert.deepEqual(blocks.get(':root'), [
    { media: null, decls: { '--background': '#ffffff', '--foreground': '#171717' } },
    {
      media: '(prefers-color-scheme: dark)',
      decls: { '--background': '#0a0a0a', '--foreground': '#ededed' },
    },
  ]);
  assert.deepEqual(blocks.get('body')![0].decls, {
    color: 'var(--foreground)',
    background: 'var(--background)',
    'font-family': 'Arial,Helvetica,sans-serif',
    margin: '0',
  });
  const all = blocks.get('*')![0].decls;
  assert.deepEqual(
    [all['box-sizing'], all['border-width'], all['border-style'], all['border-color']],
    ['border-box', '0', 'solid', '#e5e7eb'],
  );
  assert.deepEqual(blocks.get('::before'), blocks.get('*'));
  assert.deepEqual(blocks.get('html')![0].decls, { 'line-height': '1.5', 'tab-size': '4' });
  // Repaints inside the main area stay inside it (its look is the same).
  assert.deepEqual(blocks.get('main')![0].decls, { contain: 'paint' });
  assert.deepEqual(
    blocks
      .get('ul')!
      .map((b) => b.decls)
      .reduce((a, b) => ({ ...a, ...b })),
    {
      margin: '0',
      'list-style': 'none',
      padding: '0',
    },
  );
  assert.deepEqual(blocks.get('input::placeholder')![0].decls, { opacity: '1', color: '#9ca3af' });
  // Text on the white list and fields stays dark in the dark scheme.
  for (const selector of ['li', 'input', 'input + button']) {
    assert.deepEqual(
      blocks.get(selector)!.filter((b) => b.media === '(prefers-color-scheme: dark)'),
      [{ media: '(prefers-color-scheme: dark)', decls: { color: '#171717' } }],
      selector,
    );
  }
  assert.equal(
    blocks.get('button')!.find((b) => b.decls['background-color'])!.decls['background-color'],
    'transparent',
  );
  assert.equal(blocks.get('[role="button"]')![0].decls.cursor, 'pointer');
  assert.equal(blocks.get(':disabled')![0].decls.cursor, 'default');
});
