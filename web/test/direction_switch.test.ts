// The dictionary panel's switch in a live DOM: what click, Space and Enter do
// to the state, the markup that follows it, and the browser's own button
// activation, which must be suppressed so that one press toggles once.
import assert from 'node:assert/strict';
import { beforeEach, describe, test } from 'node:test';
import { h, render } from 'preact';
import { act } from 'preact/test-utils';
import { DictionaryPanel } from '../src/components/DictionaryPanel';
import { clickEvent, installDom, keyEvent } from './helpers/dom';

let document: Document;
let root: HTMLElement;
let requested: string[];

function mountPanel() {
  act(() => render(h(DictionaryPanel, {}), root));
}

const track = () => root.querySelector('button[role="switch"]') as HTMLElement;
const knob = () => track().querySelector('span') as HTMLElement;
const label = () => root.querySelector('.ml-3 span') as HTMLElement;
const viewText = () => root.firstElementChild!.children[2]?.textContent;

function state() {
  return {
    checked: track().getAttribute('aria-checked'),
    label: label().textContent,
    trackOn: track().classList.contains('bg-indigo-600'),
    trackOff: track().classList.contains('bg-gray-200'),
    knob: knob().classList.contains('translate-x-5')
      ? 'right'
      : knob().classList.contains('translate-x-0')
        ? 'left'
        : '?',
  };
}
const OFF = {
  checked: 'false',
  label: 'English To Karen',
  trackOn: false,
  trackOff: true,
  knob: 'left',
};
const ON = {
  checked: 'true',
  label: 'Karen To English',
  trackOn: true,
  trackOff: false,
  knob: 'right',
};

// Sends one event to the track and returns whether its default was prevented.
function send(event: Event, target: Element = track()): boolean {
  act(() => {
    target.dispatchEvent(event);
  });
  return event.defaultPrevented;
}

function pressKey(key: string) {
  return ['keydown', 'keypress', 'keyup'].map((type) => send(keyEvent(document, type, key)));
}

beforeEach(() => {
  document = installDom().document;
  // Data requests never answer here, so the views stay in their first state.
  requested = [];
  globalThis.fetch = ((input: string) => {
    requested.push(String(input));
    return new Promise<Response>(() => {});
  }) as typeof fetch;
  root = document.createElement('div');
  document.body.appendChild(root);
  mountPanel();
});

describe('DirectionSwitch in the panel', () => {
  test('starts off with the English view mounted', () => {
    assert.deepEqual(state(), OFF);
    assert.equal(viewText(), 'Loading...');
  });

  test('a click toggles, suppresses its default and swaps the views', () => {
    assert.equal(send(clickEvent(document)), true);
    assert.deepEqual(state(), ON);
    assert.notEqual(viewText(), 'Loading...', 'the English view is unmounted');

    send(clickEvent(document));
    assert.deepEqual(state(), OFF);
    assert.equal(viewText(), 'Loading...');
    // Each mount of a view loads its file afresh.
    assert.deepEqual(requested, [
      '/cenglishtokaren.json',
      '/karentoenglish.json',
      '/cenglishtokaren.json',
    ]);
  });

  test('one Space press toggles once and suppresses every default', () => {
    // Prevented keydown/keypress/keyup defaults keep the browser from
    // activating the button (a synthetic click) on top of our toggle.
    assert.deepEqual(pressKey(' '), [true, true, true]);
    assert.deepEqual(state(), ON);
    pressKey(' ');
    assert.deepEqual(state(), OFF);
  });

  test('Enter changes nothing and its key-press default is suppressed', () => {
    const [down, press, up] = pressKey('Enter');
    assert.equal(press, true, 'key-press default suppressed, so the button is not activated');
    assert.equal(down, false);
    assert.equal(up, false);
    assert.deepEqual(state(), OFF);
  });

  test('other keys and a click on the label change nothing', () => {
    pressKey('a');
    send(clickEvent(document), label());
    assert.deepEqual(state(), OFF);
  });

  test('the track has the switch attributes and a unique id', () => {
    const button = track();
    assert.equal(button.getAttribute('type'), 'button');
    assert.equal(button.getAttribute('tabindex'), '0');
    assert.ok(button.id);
    assert.equal(document.querySelectorAll(`[id="${button.id}"]`).length, 1);
  });
});
