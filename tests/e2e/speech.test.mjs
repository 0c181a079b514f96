// The English card's pronunciation and Listen button in the real window, over
// the fixture dictionary: the engine's own speech synthesis speaks the key to
// the end, a second press, Control+L, another key and the direction switch
// stop it, holding Control+L down speaks once, and the button goes while no
// English voice is listed.
//
// The test display has no sound device. GStreamer's null audio sink, ranked
// first for these runs only, takes the engine's audio and plays it against
// the clock as a sound card would, so an utterance starts and ends when it
// would aloud. Each utterance's events are recorded by wrapping the engine's
// speak(), which still does the speaking.
import { after, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { FIXTURE_APP, Key, newSession, sleep, startDriver, xdotool, xWindows } from './harness.mjs';

let driver;
let session;

before(async () => {
  driver = await startDriver({ GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX' });
  session = await newSession(driver, FIXTURE_APP);
});

after(async () => {
  await session?.close();
  await driver?.stop();
});

beforeEach(async () => {
  // A fresh page for each test, and certainly not the one before it.
  await session.exec(() => (window.previous = true));
  await session.navigate('/');
  await session.waitFor('the new page', () => !window.previous && document.querySelector('input'));
  // On the prototype: the engine may hand out a new speechSynthesis object
  // after a garbage collection, without properties set on the old one.
  await session.exec(() => {
    const speak = SpeechSynthesis.prototype.speak;
    window.spoken = [];
    SpeechSynthesis.prototype.speak = function (utterance) {
      const record = {
        text: utterance.text,
        lang: utterance.lang,
        rate: utterance.rate,
        voice: utterance.voice?.name ?? null,
        events: [],
      };
      window.spoken.push(record);
      // Cancelling ends an utterance too: each event keeps its time.
      for (const type of ['start', 'end', 'error'])
        utterance.addEventListener(type, () => record.events.push([type, performance.now()]));
      speak.call(this, utterance);
    };
  });
});

const LISTEN = 'button[aria-label^="Listen to"]';
const HEADING = '[role="article"] h2';

async function select(key) {
  await session.setQuery(key);
  await session.keys([Key.ENTER]);
  await session.eventually(() => session.texts(HEADING), [key]);
}

const spoken = () => session.exec(() => window.spoken);
const events = (i) => spoken().then((all) => all[i]?.events.map(([type]) => type));
const pressed = () =>
  session.exec((sel) => document.querySelector(sel)?.getAttribute('aria-pressed') ?? null, LISTEN);
const waitStarted = (i) =>
  session.waitFor('the utterance to start', (n) => window.spoken[n]?.events.length > 0, [i]);
const waitEnded = (i) => session.eventually(() => events(i), ['start', 'end'], 15000);
// From start to end, in milliseconds.
const lasted = async (i) => {
  const times = (await spoken())[i].events.map(([, time]) => time);
  return times.at(-1) - times[0];
};

const LONG = '(a name) to conjure with';
// How long the long key takes said to its end: a stopped utterance ends far sooner.
let whole;
async function assertStoppedEarly(i) {
  await waitEnded(i);
  if (whole === undefined) {
    const next = (await spoken()).length;
    await (await session.find(LISTEN)).click();
    await waitEnded(next);
    whole = await lasted(next);
  }
  const took = await lasted(i);
  assert.ok(took < whole / 2, `stopped after ${took} ms of ${whole} ms`);
}

test('the card shows the pronunciation, and Listen speaks the words of the key to the end', async () => {
  const rows = [
    ['light', '/laɪt/', 'light'],
    [
      'abandon / abandonment',
      'abandon /əˈbændən/ · abandonment /əˈbændənmənt/',
      'abandon, abandonment',
    ],
    ['non --', '/nɑn/', 'non'],
  ];
  for (const [i, [key, line, text]] of rows.entries()) {
    await select(key);
    await session.eventually(() => session.texts('[data-pronunciation]'), [line]);
    const button = await session.find(LISTEN);
    assert.equal(await button.attribute('aria-label'), `Listen to ${key}`);
    assert.equal(await pressed(), 'false');
    await button.click();
    assert.equal(await pressed(), 'true');
    await waitEnded(i);
    assert.equal(await pressed(), 'false');
    const { events: _, rate, ...utterance } = (await spoken())[i];
    assert.deepEqual(utterance, { text, lang: 'en-US', voice: 'kal' });
    assert.equal(rate, Math.fround(0.8));
  }
  await session.screenshot('speech-card');
});

test('a key that is not English words has no pronunciation and no Listen button', async () => {
  await select('light');
  await session.waitFind(LISTEN);
  await select('\u103estain');
  assert.deepEqual(await session.texts(`[data-pronunciation], ${LISTEN}`), []);
});

test('a second press, and Control+L, stop it while it speaks', async () => {
  await select(LONG);
  const button = await session.waitFind(LISTEN);
  await button.click();
  await waitStarted(0);
  await button.click();
  assert.equal(await pressed(), 'false');
  await assertStoppedEarly(0);

  // The shortcut works from the search field, where the focus is.
  const at = (await spoken()).length;
  await session.keys(['l'], [Key.CONTROL]);
  await waitStarted(at);
  assert.equal(await pressed(), 'true');
  await session.keys(['l'], [Key.CONTROL]);
  await session.eventually(pressed, 'false');
  await assertStoppedEarly(at);
  assert.equal((await spoken())[at].text, 'a name to conjure with');
  // The field kept the shortcut's letter out.
  assert.equal(await (await session.find('input')).property('value'), LONG);
});

test("holding Control+L down speaks once: the held key's repeats neither stop it nor start it again", async () => {
  await select(LONG);
  await session.waitFind(LISTEN);
  await session.exec(() => {
    window.listenKeys = [];
    document.addEventListener('keydown', (e) => {
      if (e.ctrlKey && e.key === 'l') window.listenKeys.push(e.repeat);
    });
  });
  // Held as a person holds it: the display repeats the key after its delay
  // (660 ms), some 25 times a second, and the engine marks the repeats.
  const program = xWindows('^Lexivane$', session.pid)[0];
  xdotool('windowfocus', '--sync', program, 'keydown', 'ctrl+l');
  try {
    await sleep(1200);
  } finally {
    xdotool('keyup', 'ctrl+l');
  }
  const released = await session.exec(() => performance.now());
  const keys = await session.exec(() => window.listenKeys);
  assert.equal(keys[0], false);
  assert.ok(keys.filter(Boolean).length >= 3, `the held key repeated ${keys.length - 1} times`);
  assert.equal((await spoken()).length, 1, 'utterances started');
  // And it spoke on past the release, to its end.
  await waitEnded(0);
  const [, end] = (await spoken())[0].events.at(-1);
  assert.ok(end > released, `ended ${released - end} ms before the key was released`);
});

test('selecting another key and switching direction stop it', async () => {
  await select(LONG);
  await (await session.waitFind(LISTEN)).click();
  await waitStarted(0);
  await select('light');
  assert.equal(await pressed(), 'false');
  await assertStoppedEarly(0);

  await select(LONG);
  const at = (await spoken()).length;
  await (await session.waitFind(LISTEN)).click();
  await waitStarted(at);
  await (await session.find('[role="switch"]')).click();
  await waitEnded(at);
  assert.ok((await lasted(at)) < whole / 2, `went on for ${await lasted(at)} ms of ${whole} ms`);
  // No voice speaks Karen: the Karen card has no Listen button.
  await session.waitFind('ul > li');
  await (await session.find('input[placeholder="ကွၢ်ချု..."]')).type(Key.ENTER);
  await session.waitFind(HEADING);
  assert.deepEqual(await session.texts(LISTEN), []);
});

test('a voice that stops part way leaves the button ready to speak again', async () => {
  await select('(a name) to conjure with');
  const button = await session.waitFind(LISTEN);
  await button.click();
  await waitStarted(0);
  // The engine ends the utterance by itself, as a failing voice would.
  await session.exec(() => speechSynthesis.cancel());
  await session.eventually(pressed, 'false');
  await select('light');
  await (await session.find(LISTEN)).click();
  await waitEnded(1);
});

test('the button is absent while the engine lists no English voice, and back when it does', async () => {
  // The engine's voices are built in; here its list is narrowed to one
  // language, or to none, and `voiceschanged` sent as when voices come and go.
  const listOnly = (lang) =>
    session.exec((only) => {
      window.allVoices ??= SpeechSynthesis.prototype.getVoices;
      const all = window.allVoices;
      SpeechSynthesis.prototype.getVoices =
        only === null
          ? all
          : function () {
              return all.call(this).filter((v) => v.lang === only);
            };
      speechSynthesis.dispatchEvent(new Event('voiceschanged'));
    }, lang);
  const buttons = () => session.texts(LISTEN).then((found) => found.length);

  await select('light');
  await session.waitFind(LISTEN);
  await listOnly('my-MM');
  await session.eventually(buttons, 0);
  await listOnly(null);
  await session.eventually(buttons, 1);

  // A card shown while there is none has none either, but its pronunciation.
  await listOnly('none');
  await select('abandon / abandonment');
  assert.equal(await buttons(), 0);
  assert.equal((await session.texts('[data-pronunciation]')).length, 1);
});
