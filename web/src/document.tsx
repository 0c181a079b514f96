// The document shell shared by every route: the html element, the head with
// its meta items, icon, style sheet, font preloads and scripts, and the body
// with its classes. The body's content comes pre-rendered from the route's
// own component so that the page script hydrates exactly that markup.
import type { ComponentChildren } from 'preact';
import { BODY_CLASS, GEIST_MONO_WOFF, GEIST_SANS_WOFF, STYLE_SHEET } from './site';

// An empty crossorigin attribute (anonymous mode), which the typings do not
// allow to be written directly.
const ANONYMOUS: Record<string, string> = { crossorigin: '' };

export interface DocumentProps {
  // Markup of the body, inserted as is.
  bodyHtml: string;
  // Script paths loaded asynchronously, in this order.
  scripts?: string[];
  // Head items that precede the common ones (the not-found page's robots
  // meta and title).
  headStart?: ComponentChildren;
  withIcon?: boolean;
}

export function RootLayout({ bodyHtml, scripts = [], headStart, withIcon = true }: DocumentProps) {
  return (
    <html lang="en">
      <head>
        <meta charset="utf-8" />
        <meta name="viewport" content="width=device-width, initial-scale=1" />
        <link rel="stylesheet" href={STYLE_SHEET} />
        <link rel="preload" href={GEIST_SANS_WOFF} as="font" type="font/woff" {...ANONYMOUS} />
        <link rel="preload" href={GEIST_MONO_WOFF} as="font" type="font/woff" {...ANONYMOUS} />
        {scripts.map((src) => (
          <script src={src} async />
        ))}
        {headStart}
        <title>Lexivane</title>
        <meta name="description" content="English to Lexivane" />
        {withIcon && <link rel="icon" href="/favicon.ico" type="image/x-icon" sizes="256x256" />}
      </head>
      <body class={BODY_CLASS} dangerouslySetInnerHTML={{ __html: bodyHtml }} />
    </html>
  );
}
