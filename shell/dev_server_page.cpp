// "load-failed" on WebKitGTK: the alternate page is loaded for the failing
// address, so a reload tries that address again.
#include "shell/dev_server_page.hpp"

#include <string>

#include "shell/guarded.hpp"

namespace lexivane::shell {

namespace {

// Null text becomes an empty string. The escaped buffer is freed on return, after its contents are
// copied into the returned string.
std::string escape_html(const char* text) {
  g_autofree char* escaped = g_markup_escape_text(text ? text : "", -1);
  return escaped;
}

// Dereferences the error, so it must not be null; the address may be. Both are escaped because
// either may hold characters that HTML would read as markup.
std::string missing_server_page(const char* uri, const GError* error) {
  return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<title>Development server not running</title><style>"
         "body{font:16px/1.5 sans-serif;margin:3rem;color:#171717}"
         "code{background:#f3f4f6;padding:0 .3em}"
         "@media (prefers-color-scheme:dark){body{background:#0a0a0a;color:#ededed}"
         "code{background:#1f2937}}</style></head><body>"
         "<h1>The development server is not running</h1>"
         "<p>This development build loads its page from <code>" +
         escape_html(uri) + "</code>, which answered: " + escape_html(error->message) +
         ".</p><p>Start the server in another terminal, from the repository's root:</p>"
         "<pre><code>cd web &amp;&amp; npm run dev</code></pre>"
         "<p>then press F5 here to load the page.</p></body></html>";
}

// Returning FALSE leaves the failure to WebKit's default handling; TRUE says it was handled here,
// so the engine's own error page does not replace ours.
gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent, char* uri, GError* error, gpointer) {
  // A load replaced by another one is no failure to explain.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR,
                      WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
    return FALSE;
  if (!uri || !(g_str_has_prefix(uri, "http://") || g_str_has_prefix(uri, "https://")))
    return FALSE;
  const std::string page = missing_server_page(uri, error);
  webkit_web_view_load_alternate_html(view, page.c_str(), uri, nullptr);
  return TRUE;
}

}  // namespace

// Connect before the view's first load, or a failure of that load can be missed. Each call adds
// another handler.
void explain_missing_dev_server(WebKitWebView* view) {
  g_signal_connect(view, "load-failed", G_CALLBACK(guard<on_load_failed>), nullptr);
}

}  // namespace lexivane::shell
