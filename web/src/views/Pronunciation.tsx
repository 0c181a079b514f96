// The English card's pronunciation: the US pronunciation of the key's words in
// IPA, from /pronunciation.json, and the Listen button, which speaks the key
// with the web engine's own speech synthesis. The page loads the pronunciations
// when its first card is shown, not before: a window that opens no card never
// reads them. Nothing here calls the native side or stores anything.
import { Fragment } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { isInputMethodKey } from '../keys/input_method';
import { pronunciationsOf, spokenText, type PronunciationLookup } from '../lookup/key_words';
import { englishVoice, isListenKey, LISTEN_RATE, LISTEN_SHORTCUT } from '../lookup/speech';
import { PRONUNCIATION_FILE } from '../site';

export type PronunciationTable = PronunciationLookup;

async function loadPronunciations(signal: AbortSignal): Promise<PronunciationTable> {
  const response = await fetch(PRONUNCIATION_FILE, { signal });
  if (!response.ok) throw new Error(`${PRONUNCIATION_FILE}: status ${response.status}`);
  const value: unknown = await response.json();
  if (typeof value !== 'object' || value === null || Array.isArray(value))
    throw new Error(`${PRONUNCIATION_FILE}: not an object of word to pronunciation`);
  // Read in place: copying some 15,000 entries into a Map costs about as
  // long as the parse. A word said one way has a string, one said in several
  // ways a list of them.
  const table = value as Record<string, unknown>;
  return {
    get: (word) => {
      const ipa = Object.prototype.hasOwnProperty.call(table, word) ? table[word] : undefined;
      if (typeof ipa === 'string') return [ipa];
      if (!Array.isArray(ipa)) return undefined;
      const said = ipa.filter((each): each is string => typeof each === 'string');
      return said.length > 0 ? said : undefined;
    },
  };
}

/**
 * The pronunciations, requested the first time `wanted` holds; null until
 * they have arrived, and after a failed load (the card then shows none).
 */
export function usePronunciations(wanted: boolean): PronunciationTable | null {
  const [table, setTable] = useState<PronunciationTable | null>(null);
  const request = useRef<AbortController | null>(null);
  // After the first card is painted: the card itself must not wait for the
  // request, its parse and a second render.
  useEffect(() => {
    if (!wanted || request.current !== null) return;
    const controller = new AbortController();
    request.current = controller;
    loadPronunciations(controller.signal)
      .then((loaded) => {
        if (!controller.signal.aborted) setTable(loaded);
      })
      .catch((err: unknown) => {
        if (!controller.signal.aborted) console.error('Error fetching pronunciations:', err);
      });
  }, [wanted]);
  useEffect(() => () => request.current?.abort(), []);
  return table;
}

const IPA = 'en-US-fonipa';
// A pronunciation is one piece: the engine would break a line at a stress mark.
const NO_BREAK = { whiteSpace: 'nowrap' } as const;

// "/rɛd/, /rid/": each pronunciation one piece.
function Said({ ipa }: { ipa: readonly string[] }) {
  return (
    <>
      {ipa.map((each, i) => (
        <Fragment key={each}>
          {i > 0 && ', '}
          <span lang={IPA} style={NO_BREAK}>
            /{each}/
          </span>
        </Fragment>
      ))}
    </>
  );
}

/**
 * The line under the heading: /laɪt/ for a word, "word /…/" for each word of
 * a phrase; a word said in several ways has them all ("/rɛd/, /rid/"), or
 * those its key's note picks ("close [z]": /kloʊz/).
 */
export function PronunciationLine({
  text,
  table,
}: {
  text: string;
  table: PronunciationTable | null;
}) {
  if (table === null) return null;
  const { found, whole } = pronunciationsOf(text, table);
  if (found.length === 0) return null;
  return (
    <p class="text-gray-600 mb-2" role="note" aria-label="US pronunciation" data-pronunciation="">
      {whole ? (
        <Said ipa={found[0].ipa} />
      ) : (
        found.map(({ word, ipa }, i) => (
          <Fragment key={word}>
            {i > 0 && ' · '}
            {word} <Said ipa={ipa} />
          </Fragment>
        ))
      )}
    </p>
  );
}

const synthesis = (): SpeechSynthesis | null =>
  typeof speechSynthesis === 'undefined' ? null : speechSynthesis;

/** The English voice the engine lists now, following `voiceschanged`; null for none. */
function useEnglishVoice(): SpeechSynthesisVoice | null {
  const [voice, setVoice] = useState(() => {
    const engine = synthesis();
    return engine ? englishVoice(engine.getVoices()) : null;
  });
  useEffect(() => {
    const engine = synthesis();
    if (!engine) return;
    const update = () => setVoice(englishVoice(engine.getVoices()));
    update();
    engine.addEventListener('voiceschanged', update);
    return () => engine.removeEventListener('voiceschanged', update);
  }, []);
  return voice;
}

const SPEAKER =
  'M3 9v6h4l5 5V4L7 9H3zm13.5 3A4.5 4.5 0 0 0 14 7.97v8.05A4.5 4.5 0 0 0 16.5 12zM14 3.23v2.06a7 7 0 0 1 0 13.42v2.06a9 9 0 0 0 0-17.54z';
const STOP = 'M6 6h12v12H6z';

/**
 * Speaks `text` (the card's key) in an English voice; pressed again, or with
 * Control+L, while it speaks, it stops. Mounted afresh for each key, so
 * selecting another key, switching direction (the view goes) and leaving the
 * page all stop it. Absent while no English voice is listed, and for a key
 * with no words to say.
 */
export function ListenButton({ text }: { text: string }) {
  const voice = useEnglishVoice();
  const [speaking, setSpeaking] = useState(false);
  // The utterance under way: the only one this page ever speaks.
  const current = useRef<SpeechSynthesisUtterance | null>(null);
  const spoken = spokenText(text);

  const stop = () => {
    if (current.current === null) return;
    current.current = null;
    synthesis()?.cancel();
  };
  const toggle = () => {
    const engine = synthesis();
    if (current.current !== null) {
      stop();
      setSpeaking(false);
      return;
    }
    if (engine === null || voice === null || spoken === null) return;
    const utterance = new SpeechSynthesisUtterance(spoken);
    utterance.voice = voice;
    utterance.lang = voice.lang;
    utterance.rate = LISTEN_RATE;
    // An end, a cancel or a voice that fails part way: the button is ready again.
    const done = () => {
      if (current.current !== utterance) return;
      current.current = null;
      setSpeaking(false);
    };
    utterance.onend = done;
    utterance.onerror = done;
    current.current = utterance;
    setSpeaking(true);
    engine.speak(utterance);
  };
  const latestToggle = useRef(toggle);
  latestToggle.current = toggle;

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (isInputMethodKey(e) || e.repeat || !isListenKey(e)) return;
      e.preventDefault();
      latestToggle.current();
    };
    const onHide = () => {
      stop();
      setSpeaking(false);
    };
    document.addEventListener('keydown', onKey);
    window.addEventListener('pagehide', onHide);
    return () => {
      document.removeEventListener('keydown', onKey);
      window.removeEventListener('pagehide', onHide);
      stop();
    };
  }, []);

  if (voice === null || spoken === null) return null;
  return (
    <button
      class="ml-2 p-1 text-gray-500 rounded transition-colors duration-200"
      aria-label={`Listen to ${text}`}
      aria-pressed={speaking ? 'true' : 'false'}
      aria-keyshortcuts={LISTEN_SHORTCUT}
      data-tooltip="Listen (Ctrl+L)"
      onClick={toggle}
    >
      <svg
        viewBox="0 0 24 24"
        width="1em"
        height="1em"
        aria-hidden="true"
        focusable="false"
        style={{ verticalAlign: '-0.125em' }}
      >
        <path fill="currentColor" d={speaking ? STOP : SPEAKER} />
      </svg>
    </button>
  );
}
