// Pre-renders the route documents from the same components the page scripts
// hydrate, and the page tree of each route: a JSON description of the
// route's initial element tree, placed both in an inline script at the end of
// the body and in the route's ".txt" file.
import { parseHTML } from 'linkedom';
import type { ComponentType } from 'preact';
import { h } from 'preact';
import { renderToString } from 'preact-render-to-string';
import { RootLayout } from '../src/document';
import CoffeePage from '../src/pages/coffee';
import DictionaryPage from '../src/pages/dictionary';
import IndexPage from '../src/pages/index';
import NotFoundPage from '../src/pages/not_found';
import { PAGE_TREE_ID, type PageTree, type TreeNode } from '../src/site';
import { documentScripts } from './scripts';

interface Route {
  route: string;
  name: string;
  page: ComponentType;
  script: 'indexPage' | 'dictionaryPage' | 'coffeePage';
}

const ROUTES: Route[] = [
  { route: '/', name: 'index', page: IndexPage, script: 'indexPage' },
  { route: '/dictionary', name: 'dictionary', page: DictionaryPage, script: 'dictionaryPage' },
  { route: '/coffee', name: 'coffee', page: CoffeePage, script: 'coffeePage' },
];

function toTree(node: Node): TreeNode | undefined {
  if (node.nodeType === 3) return node.textContent ?? '';
  if (node.nodeType !== 1) return undefined;
  const element = node as Element;
  const attributes: Record<string, string> = {};
  for (const attribute of Array.from(element.attributes))
    attributes[attribute.name] = attribute.value;
  const children = Array.from(element.childNodes)
    .map(toTree)
    .filter((child): child is TreeNode => child !== undefined);
  return [element.localName, attributes, ...children];
}

// The element tree of pre-rendered body markup.
export function pageTreeOf(route: string, bodyHtml: string): PageTree {
  const { document } = parseHTML(`<!DOCTYPE html><html><body>${bodyHtml}</body></html>`);
  const tree = Array.from(document.body.childNodes)
    .map(toTree)
    .filter((child): child is TreeNode => child !== undefined);
  return { route, tree };
}

// JSON safe inside a script element: no "</script" or "<!--" can form.
function scriptJson(value: unknown): string {
  return JSON.stringify(value).replace(/</g, '\\u003c');
}

function renderDocument(props: Parameters<typeof RootLayout>[0]): string {
  return `<!DOCTYPE html>${renderToString(h(RootLayout, props))}`;
}

// Output path to file text: the four documents and three page-tree files.
export function renderDocuments(): Map<string, string> {
  const out = new Map<string, string>();
  for (const { route, name, page, script } of ROUTES) {
    // Rendered as the root, as the page script hydrates it, so that ids
    // derived from the tree position agree on both sides.
    const markup = renderToString(h(page, {}));
    const tree = pageTreeOf(route, markup);
    const inline = `<script id="${PAGE_TREE_ID}" type="application/json">${scriptJson(tree)}</script>`;
    out.set(
      `/${name}.html`,
      renderDocument({ bodyHtml: markup + inline, scripts: documentScripts(script) }),
    );
    out.set(`/${name}.txt`, `${JSON.stringify(tree)}\n`);
  }
  out.set(
    '/404.html',
    renderDocument({
      bodyHtml: renderToString(h(NotFoundPage, {})),
      withIcon: false,
      scripts: documentScripts(null),
      headStart: [
        h('meta', { name: 'robots', content: 'noindex' }),
        h('title', {}, '404: This page could not be found.'),
      ],
    }),
  );
  return out;
}
