// Reader of page trees: the serialized element tree that every pre-rendered
// document carries in an inline script and that is also served beside it as
// "/<route>.txt". A router moving between routes without a reload would use
// the served file; nothing on our pages changes the route.
import { PAGE_TREE_ID, type PageTree } from '../site';

export function readInlinePageTree(doc: Document): PageTree | undefined {
  const element = doc.getElementById(PAGE_TREE_ID);
  return element?.textContent ? (JSON.parse(element.textContent) as PageTree) : undefined;
}

export function pageTreePath(route: string): string {
  return route === '/' ? '/index.txt' : `${route}.txt`;
}

export async function fetchPageTree(route: string): Promise<PageTree> {
  const response = await fetch(pageTreePath(route));
  if (!response.ok) throw new Error(`No page tree for ${route}`);
  return (await response.json()) as PageTree;
}
