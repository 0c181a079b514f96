// Every relative link and image in README.md and docs/*.md names a file that
// exists, and every #anchor a heading of the file it points into, with the
// anchors GitHub gives headings (github-slugger). Links in code are not links.
import assert from 'node:assert/strict';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import GithubSlugger from 'github-slugger';
import { marked, type Token, type Tokens } from 'marked';

const REPO = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

/** The plain text of inline tokens, as GitHub takes a heading's text for its anchor. */
function plainText(tokens: Token[]): string {
  return tokens
    .map((t) => {
      if ('tokens' in t && t.tokens && t.type !== 'codespan') return plainText(t.tokens);
      if (t.type === 'html') return '';
      return 'text' in t ? t.text : '';
    })
    .join('');
}

function anchorsOf(markdown: string): Set<string> {
  const slugger = new GithubSlugger();
  const anchors = new Set<string>();
  marked.walkTokens(marked.lexer(markdown), (t) => {
    if (t.type === 'heading') anchors.add(slugger.slug(plainText((t as Tokens.Heading).tokens)));
  });
  return anchors;
}

function hrefsOf(markdown: string): string[] {
  const hrefs: string[] = [];
  marked.walkTokens(marked.lexer(markdown), (t) => {
    if (t.type === 'link' || t.type === 'image') hrefs.push((t as Tokens.Link).href);
  });
  return hrefs;
}

/** One line per link that does not resolve, naming the file, the link and what is missing. */
function brokenLinks(root: string, files: string[]): string[] {
  const anchorCache = new Map<string, Set<string>>();
  const anchors = (path: string) => {
    let set = anchorCache.get(path);
    if (!set) anchorCache.set(path, (set = anchorsOf(readFileSync(path, 'utf8'))));
    return set;
  };
  const broken: string[] = [];
  for (const file of files) {
    const from = join(root, file);
    for (const href of hrefsOf(readFileSync(from, 'utf8'))) {
      if (/^[a-z][a-z0-9+.-]*:/i.test(href)) continue; // https:, mailto:, app:
      const hash = href.indexOf('#');
      const path = decodeURIComponent(hash < 0 ? href : href.slice(0, hash));
      const anchor = hash < 0 ? '' : decodeURIComponent(href.slice(hash + 1));
      const target = path ? resolve(dirname(from), path) : from;
      const shown = relative(root, target);
      if (!existsSync(target)) {
        broken.push(`${file}: ${href}: no file ${shown}`);
      } else if (anchor && !anchors(target).has(anchor)) {
        broken.push(`${file}: ${href}: no heading with the anchor #${anchor} in ${shown}`);
      }
    }
  }
  return broken;
}

const docFiles = (root: string) => [
  'README.md',
  ...readdirSync(join(root, 'docs'))
    .filter((f) => f.endsWith('.md'))
    .sort()
    .map((f) => `docs/${f}`),
];

describe('documentation links', () => {
  test('every relative link and anchor in README.md and docs/*.md resolves', () => {
    const files = docFiles(REPO);
    assert.deepEqual(brokenLinks(REPO, files), []);
    // The README leads to each topic in docs/: none is left unlinked.
    const fromReadme = new Set(
      hrefsOf(readFileSync(join(REPO, 'README.md'), 'utf8')).map((h) => h.split('#')[0]),
    );
    const unlinked = files.filter((f) => f !== 'README.md' && !fromReadme.has(f));
    assert.deepEqual(unlinked, [], 'docs files the README does not link to');
  });

  test('finds missing files and anchors, and only those', (t) => {
    const root = mkdtempSync(join(tmpdir(), 'lexivane-doc-links-'));
    t.after(() => rmSync(root, { recursive: true, force: true }));
    mkdirSync(join(root, 'docs'));
    writeFileSync(join(root, 'docs/pic.png'), '');
    writeFileSync(
      join(root, 'docs/topic.md'),
      [
        '# Topic',
        '## The `app` scheme, served',
        '## Notes',
        '## Notes',
        '[up](../README.md#lexivane) [self](#topic) [second](#notes-1)',
        '![pic](pic.png) [web](https://example.org/x#y) [mail](mailto:a@b.c)',
        '[code](#the-app-scheme-served) `[not a link](gone.md)`',
        '```',
        '[not a link either](gone.md)',
        '```',
        '[third](#notes-2) [lost](lost.md) [missing pic](nopic.png)',
      ].join('\n'),
    );
    writeFileSync(
      join(root, 'README.md'),
      '# Lexivane\n[topic](docs/topic.md) [anchor](docs/topic.md#notes) [bad](docs/topic.md#nothing)\n',
    );
    assert.deepEqual(brokenLinks(root, docFiles(root)), [
      'README.md: docs/topic.md#nothing: no heading with the anchor #nothing in docs/topic.md',
      'docs/topic.md: #notes-2: no heading with the anchor #notes-2 in docs/topic.md',
      'docs/topic.md: lost.md: no file docs/lost.md',
      'docs/topic.md: nopic.png: no file docs/nopic.png',
    ]);
  });
});
