// Request URLs of any bytes through the whole handler over the packed table,
// checking what every response must hold: status 200 or 500, the header
// fields of its case in order, and a "content-length" equal to the body.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/origin_handler.hpp"

using lexivane::content::AppOriginHandler;
using lexivane::content::Request;
using lexivane::content::Response;

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const AppOriginHandler handler(lexivane::content::embedded_asset_table(),
                                        lexivane::content::kAppOrigin);
  const Request request{std::string(reinterpret_cast<const char*>(data), size), "GET", {}, {}};
  const Response response = handler.handle(request);

  require(response.status == 200 || response.status == 500);
  require(response.headers.size() == 3 || (response.status == 200 && response.headers.size() == 4));
  require(response.headers.front() ==
          std::pair<std::string, std::string>{"access-control-allow-origin", "app://localhost"});
  require(response.headers[1].first == "content-type");
  require(response.status == 200 || response.headers[1].second == "text/plain");
  require(response.headers.size() == 3 || response.headers[2].first == "content-security-policy");
  require(response.headers.back() == std::pair<std::string, std::string>{
                                         "content-length", std::to_string(response.body.size())});
  // The packed table always has its start page, so resolution never fails.
  require(response.status == 200);
  return 0;
}
