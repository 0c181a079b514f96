// The Latin reading of Karen text in the cards (lookup/karen_reading.ts): under
// the Karen card's heading with its IPA and a legend of the tone numbers, and
// under each Karen meaning of the English card. Text the rules cannot read
// shows nothing. The tone numbers are drawn as superscript digits of the
// line's own font: the body font has ¹ ² ³ but not ⁴ ⁵, which would come from
// another font in another size.
import { karenReading } from '../lookup/karen_reading';
import { TONE_LEGEND } from '../lookup/karen_reading_tables';

const SUPERSCRIPT_DIGITS = /([¹²³⁴⁵])/;
const DIGIT_OF: Record<string, string> = { '¹': '1', '²': '2', '³': '3', '⁴': '4', '⁵': '5' };

export const TONE_LEGEND_TEXT =
  'Tone numbers: ' +
  TONE_LEGEND.map(([number, mark]) => `${number} ${mark}`).join(', ') +
  '; no number, no tone mark.';

function Latin({ text }: { text: string }) {
  const parts = text.split(SUPERSCRIPT_DIGITS);
  return (
    <span lang="ksw-Latn">
      {parts.map((part, i) => (i % 2 === 1 ? <sup key={i}>{DIGIT_OF[part]}</sup> : part))}
    </span>
  );
}

/** Under the Karen card's heading: "kah-suh¹ /ka.sɤ/", and the legend when a tone number shows. */
export function KarenReadingLine({ text }: { text: string }) {
  const reading = karenReading(text);
  if (reading === null) return null;
  return (
    <div class="karen-reading mb-2">
      <p class="text-gray-600" role="note" aria-label="Latin reading" data-karen-reading="">
        <Latin text={reading.latin} />{' '}
        <span class="karen-reading-ipa" lang="ksw-fonipa">
          /{reading.ipa}/
        </span>
      </p>
      {SUPERSCRIPT_DIGITS.test(reading.latin) && (
        <details class="karen-reading-help text-sm text-gray-600">
          <summary>Tone numbers</summary>
          <p>
            Each number names the tone mark of its syllable:{' '}
            {TONE_LEGEND.map(([number, mark], i) => (
              <span key={number}>
                {i > 0 && ', '}
                <sup>{number}</sup> <span lang="ksw">{mark}</span>
              </span>
            ))}
            . A syllable without a number has no tone mark.
          </p>
        </details>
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
