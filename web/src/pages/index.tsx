// Route "/": the frame around the dictionary panel.
import { DictionaryPanel } from '../components/DictionaryPanel';
import { PageFrame } from '../components/PageFrame';

export default function IndexPage() {
  return (
    <PageFrame>
      <DictionaryPanel />
    </PageFrame>
  );
}
