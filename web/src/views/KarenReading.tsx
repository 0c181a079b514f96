// The Latin reading of Karen text in the cards (lookup/karen_reading.ts): under
// the Karen card's heading with its IPA and a legend of the tone numbers, and
// under each Karen meaning of the English card. Text the rules cannot read
// shows nothing. The tone numbers are drawn as superscript digits of the
// line's own font: the body font has ¹ ² ³ but not ⁴ ⁵, which would come from
// another font in another size.
// The first card a window opens pays once for each font and language it is
// the first to use, so the lines add none they need not: the IPA has no
// language of its own (4 ms for its font lookup; no voice speaks it), and the
// legend is a plain button (a disclosure's triangle would cost a fallback
// font, 7 ms).
import { useId, useState } from 'preact/hooks';
import { karenReading } from '../lookup/karen_reading';
import { TONE_LEGEND } from '../lookup/karen_reading_tables';

const SUPERSCRIPT_DIGITS = /([¹²³⁴⁵])/;
const DIGIT_OF: Record<string, string> = { '¹': '1', '²': '2', '³': '3', '⁴': '4', '⁵': '5' };

export const TONE_LEGEND_TEXT =
  'Tone numbers: ' +
  TONE_LEGEND.map(([number, mark]) => `${number} ${mark}`).join(', ') +
  '; no number, no tone mark.';

// Spelt for English speakers, so no language of its own: a screen reader
// reads it in the page's English.
function Latin({ text }: { text: string }) {
  const parts = text.split(SUPERSCRIPT_DIGITS);
  return (
    <span class="karen-reading-latin">
      {parts.map((part, i) => (i % 2 === 1 ? <sup key={i}>{DIGIT_OF[part]}</sup> : part))}
    </span>
  );
}

/**
 * Under the Karen card's heading: "kah-suh¹ /ka.sɤ/", and, when a tone number
 * shows, a button that shows the numbers' legend.
 */
export function KarenReadingLine({ text }: { text: string }) {
  const [legendShown, setLegendShown] = useState(false);
  const legendId = `karen-reading-legend-${useId()}`;
  const reading = karenReading(text);
  if (reading === null) return null;
  return (
    <div class="karen-reading mb-2">
      <p class="text-gray-600" role="note" aria-label="Latin reading" data-karen-reading="">
        <Latin text={reading.latin} /> <span class="karen-reading-ipa">/{reading.ipa}/</span>
      </p>
      {SUPERSCRIPT_DIGITS.test(reading.latin) && (
        <>
          <button
            class="karen-reading-help text-sm text-gray-600"
            aria-expanded={legendShown ? 'true' : 'false'}
            aria-controls={legendId}
            onClick={() => setLegendShown(!legendShown)}
          >
            Tone numbers
          </button>
          {legendShown && (
            <p id={legendId} class="text-sm text-gray-600">
              Each number names the tone mark of its syllable:{' '}
              {TONE_LEGEND.map(([number, mark], i) => (
                <span key={number}>
                  {i > 0 && ', '}
                  <sup>{number}</sup> <span lang="ksw">{mark}</span>
                </span>
              ))}
              . A syllable without a number has no tone mark.
            </p>
          )}
        </>
      )}
    </div>
  );
}

/** Under a Karen meaning of the English card: its reading alone. */
export function MeaningReading({ text }: { text: string }) {
  const reading = karenReading(text);
  if (reading === null) return null;
  return (
    <p
      class="karen-reading karen-reading-meaning text-gray-600"
      role="note"
      aria-label="Latin reading"
      title={TONE_LEGEND_TEXT}
      data-karen-reading=""
    >
      <Latin text={reading.latin} />
    </p>
  );
}
