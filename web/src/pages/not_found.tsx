// The not-found notice: "404", a thin rule and one line, centred in the
// window, styled inline so that it owes nothing to the page style sheet.
const OUTER_STYLE =
  'font-family:system-ui,"Segoe UI",Roboto,Helvetica,Arial,sans-serif,"Apple Color Emoji","Segoe UI Emoji";' +
  'height:100vh;text-align:center;display:flex;flex-direction:column;align-items:center;justify-content:center';
const HEADING_STYLE =
  'display:inline-block;margin:0 20px 0 0;padding:0 23px 0 0;font-size:24px;font-weight:500;' +
  'vertical-align:top;line-height:49px';
const LINE_STYLE = 'font-size:14px;font-weight:400;line-height:49px;margin:0';

// Only the rule above reaches the heading through this class; the dark
// scheme turns the page white on black whatever the other pages use.
export const NOT_FOUND_CSS =
  'body{color:#000;background:#fff;margin:0}' +
  '.not-found-h1{border-right:1px solid rgba(0,0,0,.3)}' +
  '@media (prefers-color-scheme:dark){body{color:#fff;background:#000}' +
  '.not-found-h1{border-right:1px solid rgba(255,255,255,.3)}}';

export default function NotFoundPage() {
  return (
    <div style={OUTER_STYLE}>
      <div>
        <style dangerouslySetInnerHTML={{ __html: NOT_FOUND_CSS }} />
        <h1 class="not-found-h1" style={HEADING_STYLE}>
          404
        </h1>
        <div style="display:inline-block">
          <h2 style={LINE_STYLE}>This page could not be found.</h2>
        </div>
      </div>
    </div>
  );
}
