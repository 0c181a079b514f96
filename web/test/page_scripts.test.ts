// The built scripts run against the pre-rendered documents, in any order as
// `async` scripts may: the page takes over the existing markup (no element is
// replaced) and the switch then works. A script that no document loads
// registers itself without running anything.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, test } from 'node:test';
import { SCRIPTS } from '../build/paths';
import { builtSite } from './helpers/build';
import { clickEvent, installDom } from './helpers/dom';

let out: string;
before(async () => {
  out = await builtSite();
});

interface Scope {
  __lexivane?: unknown[];
}

function loadDocument(page: string) {
  const window = installDom(readFileSync(join(out, page), 'utf8'));
  globalThis.fetch = (() => new Promise<Response>(() => {})) as typeof fetch;
  const sources = [...window.document.querySelectorAll('script[src]')].map((s) =>
    s.getAttribute('src')!,
  );
  return { document: window.document, sources };
}

function runScripts(sources: string[], scope: Scope) {
  for (const src of sources) {
    const code = readFileSync(join(out, src), 'utf8');
    new Function('self', code)(scope);
  }
}

const ORDERS: Record<string, (s: string[]) => string[]> = {
  'as listed': (s) => s,
  reversed: (s) => [...s].reverse(),
  'loader last': (s) => [...s.filter((x) => x !== SCRIPTS.loader), SCRIPTS.loader],
};

for (const page of ['/index.html', '/dictionary.html']) {
  for (const [name, order] of Object.entries(ORDERS)) {
    test(`${page}: scripts ${name} hydrate the markup and the switch works`, async () => {
      const { document, sources } = loadDocument(page);
      const button = document.querySelector('button[role="switch"]')!;
      const errors: unknown[] = [];
      const consoleError = console.error;
      console.error = (...args: unknown[]) => errors.push(args);
      try {
        runScripts(order(sources), {});
      } finally {
        console.error = consoleError;
      }
      assert.deepEqual(errors, []);
      assert.equal(
        document.querySelector('button[role="switch"]'),
        button,
        'the pre-rendered button is kept',
      );
      // The bundled Preact is not the one act() drives: let it render.
      button.dispatchEvent(clickEvent(document));
      await new Promise((resolve) => setTimeout(resolve, 20));
      assert.equal(button.getAttribute('aria-checked'), 'true');
      assert.equal(document.querySelector('.ml-3')!.textContent, 'Karen To English');
    });
  }
}

test('/coffee.html: scripts run without error and keep the line', () => {
  const { document, sources } = loadDocument('/coffee.html');
  const line = document.body.firstElementChild;
  const scope: Scope = {};
  runScripts(sources, scope);
  assert.equal(document.body.firstElementChild, line);
  assert.equal(line!.textContent, 'Made With ❤️ in Kawthoolei.');
});

test('scripts no document loads only register a module', () => {
  installDom();
  const scope: Scope = {};
  for (const role of [
    'notFoundPage',
    'layout',
    'framework',
    'main',
    'pagesApp',
    'pagesError',
  ] as const) {
    new Function('self', readFileSync(join(out, SCRIPTS[role]), 'utf8'))(scope);
  }
  assert.equal(scope.__lexivane!.length, 6);
});
