// What the dictionary panel gives its views for one crossing between them:
// Karen text typed or pasted into the English view is looked up in the Karen
// view. The English view calls `lookUpInKaren` (its hint does); the panel
// turns the switch and the fresh Karen view opens with `handedOver` as its
// query. The switch itself hands over nothing: `handedOver` is then empty.
import { createContext } from 'preact';

export interface KarenHandOver {
  lookUpInKaren?: (text: string) => void;
  handedOver: string;
}

// Outside a panel (a view mounted on its own) nothing crosses.
export const KarenHandOverContext = createContext<KarenHandOver>({ handedOver: '' });
