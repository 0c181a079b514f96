// The links of the cards' text (lookup/card_links.ts): each word, phrase or
// Karen piece that leads to an entry is a link that opens that entry's card
// in the view, the other direction's included. The view gives the cards
// what links can open through a context: the English keys and the Karen
// records it knows (null while a file is not loaded: the text shows plain
// until it is) and how to open a card.
//
// A link is an ARIA link the keyboard reaches (Tab, then Enter), with no
// address: the page navigates nowhere, and the engine's link menu (open in a
// new window, download) has nothing to offer. A click leaves the focus where
// it was, as one on a row or a hint does; Enter moves it to the new card.
import { createContext } from 'preact';
import { useContext, useMemo } from 'preact/hooks';
import { keepFocus } from '../components/edit_field';
import {
  linkEnglish,
  linkKaren,
  type EnglishKeys,
  type KarenRecords,
  type LinkedPiece,
  type LinkTarget,
} from '../lookup/card_links';

export interface CardLinks {
  english: EnglishKeys | null;
  karen: KarenRecords | null;
  /** Shows the card `target` names; `byKeyboard` when Enter followed the link. */
  open: (target: LinkTarget, byKeyboard: boolean) => void;
}

export const CardLinksContext = createContext<CardLinks | null>(null);

function Pieces({ pieces, links }: { pieces: LinkedPiece[]; links: CardLinks }) {
  return (
    <>
      {pieces.map((piece, i) =>
        typeof piece === 'string' ? (
          piece
        ) : (
          <a
            key={i}
            class="card-link"
            role="link"
            tabIndex={0}
            onMouseDown={keepFocus}
            onClick={() => links.open(piece.target, false)}
            onKeyDown={(e) => {
              if (e.key !== 'Enter' || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey) return;
              e.preventDefault();
              links.open(piece.target, true);
            }}
          >
            {piece.text}
          </a>
        ),
      )}
    </>
  );
}

/** English text, its words that are keys (other than `own`, the card's) links. */
export function EnglishText({ text, own = null }: { text: string; own?: string | null }) {
  const links = useContext(CardLinksContext);
  const english = links?.english ?? null;
  const pieces = useMemo(
    () => (english === null ? null : linkEnglish(text, english, own)),
    [text, english, own],
  );
  if (links === null || pieces === null) return <>{text}</>;
  return <Pieces pieces={pieces} links={links} />;
}

/** A Karen meaning, its pieces that are Karen records links. */
export function KarenText({ text }: { text: string }) {
  const links = useContext(CardLinksContext);
  const karen = links?.karen ?? null;
  const pieces = useMemo(() => (karen === null ? null : linkKaren(text, karen)), [text, karen]);
  if (links === null || pieces === null) return <>{text}</>;
  return <Pieces pieces={pieces} links={links} />;
}
