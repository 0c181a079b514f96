// The dictionary panel: the direction switch with its label and exactly one
// mounted lookup view. `karenToEnglish` starts false on every mount; the view
// that is not chosen is not mounted at all, so switching discards its state,
// but for Karen text that the English view's hint hands to the Karen view
// (karen_hand_over.ts).
import { useState } from 'preact/hooks';
import { EnglishToKarenView } from '../views/EnglishToKarenView';
import { KarenToEnglishView } from '../views/KarenToEnglishView';
import { DirectionSwitch } from './DirectionSwitch';
import { KarenHandOverContext, type KarenHandOver } from './karen_hand_over';

const TRACK_CLASSES =
  'relative inline-flex h-6 w-11 shrink-0 cursor-pointer rounded-full border-2 border-transparent ' +
  'transition-colors duration-200 ease-in-out focus:outline-none focus:ring-2 focus:ring-indigo-600 ' +
  'focus:ring-offset-2';
const KNOB_CLASSES =
  'pointer-events-none inline-block h-5 w-5 transform rounded-full bg-white shadow ring-0 ' +
  'transition duration-200 ease-in-out';

export function DictionaryPanel() {
  const [karenToEnglish, setKarenToEnglish] = useState(false);
  const [handedOver, setHandedOver] = useState('');
  const turn = (on: boolean) => {
    setHandedOver('');
    setKarenToEnglish(on);
  };
  const handOver: KarenHandOver = {
    handedOver,
    lookUpInKaren: (text) => {
      setHandedOver(text);
      setKarenToEnglish(true);
    },
  };
  return (
    <div class="container mx-auto p-2">
      <div class="p-1 bg-blue-950"></div>
      <div class="flex justify-start p-4 bg-red-950">
        <div class="flex items-center">
          <DirectionSwitch
            checked={karenToEnglish}
            onChange={turn}
            label="Karen to English"
            className={`${TRACK_CLASSES} ${karenToEnglish ? 'bg-indigo-600' : 'bg-gray-200'}`}
          >
            <span
              aria-hidden="true"
              class={`${KNOB_CLASSES} ${karenToEnglish ? 'translate-x-5' : 'translate-x-0'}`}
            ></span>
          </DirectionSwitch>
          <span class="ml-3 text-sm">
            <span class="font-medium text-white font-bokor">
              {karenToEnglish ? 'Karen To English' : 'English To Karen'}
            </span>
          </span>
        </div>
      </div>
      <KarenHandOverContext.Provider value={handOver}>
        {karenToEnglish ? <KarenToEnglishView key="k2e" /> : <EnglishToKarenView key="e2k" />}
      </KarenHandOverContext.Provider>
    </div>
  );
}
