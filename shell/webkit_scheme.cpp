// Delivery goes through WebKitURISchemeResponse with every header field in
// its SoupMessageHeaders: a type set only through set_content_type would not
// be visible to the page's fetch(). The scheme is not registered as local or
// secure, which would change what the page sees of the response.
#include "shell/webkit_scheme.hpp"

#include <libsoup/soup.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/request_checks.hpp"
#include "shell/gtk_application.hpp"

namespace lexivane::shell {

namespace {

constexpr const char* kHandlerKey = "lexivane-origin-handler";

// The request as the handler takes it, or nothing when a part is malformed.
std::optional<content::Request> form_request(WebKitURISchemeRequest* request) {
  content::Request out;
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (!uri || !content::is_valid_url(uri)) return std::nullopt;
  out.url = uri;
  out.method = method ? method : "GET";
  if (!content::is_valid_method(out.method)) return std::nullopt;

  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    SoupMessageHeadersIter it;
    soup_message_headers_iter_init(&it, headers);
    const char* name = nullptr;
    const char* value = nullptr;
    while (soup_message_headers_iter_next(&it, &name, &value)) {
      if (!content::is_valid_header(name, value)) return std::nullopt;
      out.headers.emplace_back(name, value);
    }
  }

  // The body is left unread: the handler answers from the URL alone, and
  // reading it here would block the main thread for nothing.
  return out;
}

void finish(WebKitURISchemeRequest* request, content::Response response) {
  const gsize length = response.body.size();
  auto* body = new std::vector<std::uint8_t>(std::move(response.body));
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
      body->data(), body->size(),
      [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, body);
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) reply =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(length));
  webkit_uri_scheme_response_set_status(reply, static_cast<guint>(response.status), nullptr);

  // The handler's fields as they are ("content-length" included); a malformed
  // request's 404 carries none.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (name == "content-type") webkit_uri_scheme_response_set_content_type(reply, value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(reply, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, reply);
}

void on_app_request(WebKitURISchemeRequest* request, gpointer) {
  guarded([&] {
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    const auto* handler = view ? static_cast<const content::AppOriginHandler*>(
                                     g_object_get_data(G_OBJECT(view), kHandlerKey))
                               : nullptr;
    std::optional<content::Request> formed = form_request(request);
    if (!handler || !formed) {
      finish(request, content::Response{404, {}, {}});
      return;
    }
    finish(request, handler->handle(*formed));
  });
}

}  // namespace

void register_app_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, kAppScheme, &on_app_request, nullptr, nullptr);
}

void bind_origin_handler(WebKitWebView* view, std::unique_ptr<content::AppOriginHandler> handler) {
  g_object_set_data_full(G_OBJECT(view), kHandlerKey, handler.release(),
                         [](gpointer p) { delete static_cast<content::AppOriginHandler*>(p); });
}

}  // namespace lexivane::shell
