// The progressive list hook rendered into a linkedom document: lists grow to
// completion in order, and a newer list supersedes the batches of an older one.
import { test } from "node:test";
import assert from "node:assert/strict";
import { h } from "preact";
import { useMemo } from "preact/hooks";
import { useProgressiveList } from "../src/lookup/progressive_list";
import { installDom, mount, settle, texts } from "./views_support";

function List({ words }: { words: readonly string[] }) {
  const items = useMemo(() => words.map((word) => h("li", { key: word }, word)), [words]);
  const shown = useProgressiveList(items, 10, 100);
  return h("ul", null, items.slice(0, shown));
}

const numbered = (prefix: string, count: number) => Array.from({ length: count }, (_, i) => `${prefix}${i}`);

async function settleUntil(done: () => boolean): Promise<void> {
  for (let i = 0; i < 200 && !done(); i++) await settle(1);
}

test("a long list shows its first batch at once and ends complete, in order, without rebuilding items", async () => {
  const dom = installDom();
  const words = numbered("w", 1234);
  await mount(dom, h(List, { words }));
  const items = () => dom.root.querySelectorAll("li");
  assert.deepEqual(texts(items()), words.slice(0, 10));
  const firstItem = items()[0];

  await settleUntil(() => items().length === words.length);
  assert.deepEqual(texts(items()), words);
  assert.equal(items()[0], firstItem);
  await mount(dom, null);
});

test("a newer list restarts from its first batch and drops the batches of the older one", async () => {
  const dom = installDom();
  const older = numbered("old", 1000);
  const newer = numbered("new", 500);
  const items = () => dom.root.querySelectorAll("li");
  await mount(dom, h(List, { words: older }));
  await settle(1);
  assert.ok(items().length > 10 && items().length < older.length, "older list partly grown");

  await mount(dom, h(List, { words: newer }));
  assert.deepEqual(texts(items()), newer.slice(0, 10));
  await settle(1);
  assert.deepEqual(texts(items()), newer.slice(0, 110), "one batch of the newer list, none of the older");
  await settleUntil(() => items().length === newer.length);
  await settle(3);
  assert.deepEqual(texts(items()), newer);

  // Going back to a list seen before also starts from its first batch.
  await mount(dom, h(List, { words: older }));
  assert.equal(items().length, 10);
  await mount(dom, null);
});
