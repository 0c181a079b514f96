// Route "/dictionary": the dictionary panel alone, without the frame.
import { DictionaryPanel } from '../components/DictionaryPanel';

export default function DictionaryPage() {
  return <DictionaryPanel />;
}
