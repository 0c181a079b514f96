// The secondary routes in the real web view, reached by navigating the
// fixture program: "/dictionary" (the panel alone, fully working), "/coffee"
// (one line), "/404" (the not-found notice), and the colours of the light and
// the dark scheme. The dark scheme is GTK's: a program started with
// GTK_THEME=Adwaita:dark makes WebKitGTK report prefers-color-scheme: dark.
import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { FIXTURE_APP, Key, startDriver, newSession, sleep } from './harness.mjs';

// "colour on background" of every element matching `css`.
const style = (session, css) =>
  session.exec(
    (sel) =>
      Array.from(document.querySelectorAll(sel), (e) => {
        const s = getComputedStyle(e);
        return `${s.color} on ${s.backgroundColor}`;
      }),
    css,
  );

describe('routes', () => {
  let driver, session;
  before(async () => {
    driver = await startDriver();
    session = await newSession(driver, FIXTURE_APP);
  });
  after(async () => {
    await session?.close();
    await driver.stop();
  });

  test('/dictionary shows the panel alone at the top of the window, and it works as on /', async () => {
    await session.navigate('/dictionary');
    assert.equal(await session.title(), 'Lexivane');
    const layout = await session.exec(() => {
      const first = document.body.firstElementChild;
      return {
        first: first.className,
        band: first.firstElementChild.className,
        bandTop: first.firstElementChild.getBoundingClientRect().top,
        row: first.children[1].className,
        main: document.querySelectorAll('main').length,
        text: document.body.innerText,
      };
    });
    assert.equal(layout.first, 'container mx-auto p-2');
    assert.equal(layout.band, 'p-1 bg-blue-950');
    assert.equal(layout.bandTop, 8);
    assert.match(layout.row, /\bbg-red-950\b/);
    assert.equal(layout.main, 0);
    for (const absent of ['The Lexivane', 'Made With', 'Version 1.0'])
      assert.ok(!layout.text.includes(absent), absent);

    const input = await session.waitFind('input');
    await input.type('god');
    await input.type(Key.ENTER);
    await session.eventually(() => session.texts('div.w-2\\/3 h2'), ['god']);
    await (await session.find('button[role=switch]')).click();
    await session.eventually(
      () => session.exec(() => document.querySelector('input').placeholder),
      'ကွၢ်ချု...',
    );
    await session.eventually(async () => (await session.texts('ul > li')).length, 19);
  });

  test('/coffee shows one small line at the top left', async () => {
    await session.navigate('/coffee');
    const page = await session.exec(() => {
      const p = document.querySelector('body > p');
      const r = p.getBoundingClientRect();
      return {
        text: document.body.innerText.trim(),
        cls: p.className,
        size: getComputedStyle(p).fontSize,
        at: [r.left, r.top],
      };
    });
    assert.deepEqual(page, {
      text: 'Made With ❤️ in Kawthoolei.',
      cls: 'text-sm',
      size: '14px',
      at: [0, 0],
    });
  });

  test('/404 is the not-found notice, black on white', async () => {
    await session.navigate('/404');
    assert.equal(await session.title(), '404: This page could not be found.');
    assert.deepEqual(await session.texts('h1, h2'), ['404', 'This page could not be found.']);
    assert.deepEqual(await style(session, 'body'), ['rgb(0, 0, 0) on rgb(255, 255, 255)']);
  });

  test('in the light scheme the start page is #171717 on white and the panel is centred at its container width, or full width below 640px', async () => {
    await session.navigate('/');
    await session.waitFind('ul > li');
    assert.deepEqual(await style(session, 'body'), ['rgb(23, 23, 23) on rgb(255, 255, 255)']);
    const panel = () =>
      session.exec(() => {
        const r = document.querySelector('main > div').getBoundingClientRect();
        return [r.left, r.width];
      });
    assert.deepEqual(await panel(), [116, 768]);
    // Below 640px the container has no cap: the panel spans the window.
    await session.cmd('POST', '/window/rect', { width: 600, height: 700 });
    await session.eventually(panel, [0, 600]);
  });
});

describe('dark scheme', () => {
  let driver, session;
  before(async () => {
    driver = await startDriver({ GTK_THEME: 'Adwaita:dark' });
    session = await newSession(driver, FIXTURE_APP);
  });
  after(async () => {
    await session?.close();
    await driver.stop();
  });

  test('the start page turns #ededed on #0a0a0a while the bands and the list keep their colours', async () => {
    assert.equal(
      await session.exec(() => matchMedia('(prefers-color-scheme: dark)').matches),
      true,
    );
    await session.waitFind('ul > li');
    assert.deepEqual(await style(session, 'body'), ['rgb(237, 237, 237) on rgb(10, 10, 10)']);
    const bands = await session.exec(() =>
      Array.from(
        document.querySelectorAll('.bg-blue-950, .bg-red-950, ul'),
        (e) => getComputedStyle(e).backgroundColor,
      ),
    );
    assert.deepEqual(bands, [
      'rgb(23, 37, 84)',
      'rgb(23, 37, 84)',
      'rgb(69, 10, 10)',
      'rgb(255, 255, 255)',
      'rgb(69, 10, 10)',
      'rgb(23, 37, 84)',
    ]);
    // Text on the white list and in the white field stays dark enough to read.
    await (await session.waitFind('input')).type('a');
    await session.waitFind('div.relative > button');
    assert.deepEqual(
      new Set(await style(session, 'ul > li, input, div.relative > button')),
      new Set(['rgb(23, 23, 23) on rgba(0, 0, 0, 0)', 'rgb(23, 23, 23) on rgb(255, 255, 255)']),
    );
    await session.screenshot('start-page-dark');
  });

  test('/404 turns white on black', async () => {
    await session.navigate('/404');
    await sleep(100);
    assert.deepEqual(await style(session, 'body'), ['rgb(255, 255, 255) on rgb(0, 0, 0)']);
    assert.equal(
      await session.exec(() => getComputedStyle(document.querySelector('h1')).borderRightColor),
      'rgba(255, 255, 255, 0.3)',
    );
  });
});
