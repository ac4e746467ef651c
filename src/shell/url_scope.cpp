/*
 * Decides whether a URL may be opened by parsing it once with curl and comparing the parsed parts
 * with the scope's patterns. judge_url calls parse, which gives either a complete ParsedUrl or
 * nothing, then runs matches over the allow list and the deny list. Both lists are tested on the
 * same parsed fields, and the string returned is the one curl rebuilt from them, so what was
 * judged is what gets handed on.
 */
#include "shell/url_scope.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "shell/ascii.h"

namespace shell {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// curl_url_get allocates the text it hands out; the destructor releases it once part has copied
// it, and curl_free does nothing with the null left by a failed get.
struct CurlText {
  char* text = nullptr;
  ~CurlText() { curl_free(text); }
};

// An absent part and a failed get both give nullopt. parse treats that as fatal for the four parts
// it needs, and as "not there" for user, password and port.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  CurlText out;
  if (curl_url_get(url, which, &out.text, flags) != CURLUE_OK || out.text == nullptr) {
    return std::nullopt;
  }
  return std::string(out.text);
}

struct ParsedUrl {
  std::string scheme;
  std::string host;
  std::string path;
  std::string normalised;
  bool extra_authority = false;  // user, password or a port other than the default
};

std::optional<ParsedUrl> parse(std::string_view text) {
  Url url(curl_url());
  if (!url) return std::nullopt;
  // Printable ASCII only: no blanks or control bytes a browser would strip or re-read.
  if (std::ranges::any_of(text, [](unsigned char c) { return c <= 0x20 || c >= 0x7f; }))
    return std::nullopt;
  const std::string owned(text);
  // Only absolute URLs (no guessed scheme); dot segments are kept so that they can be refused.
  if (curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK) {
    return std::nullopt;
  }
  ParsedUrl parsed;
  auto scheme = part(url.get(), CURLUPART_SCHEME);
  auto host = part(url.get(), CURLUPART_HOST);
  auto path = part(url.get(), CURLUPART_PATH);
  auto normalised = part(url.get(), CURLUPART_URL);
  if (!scheme || !host || !path || !normalised) return std::nullopt;
  parsed.scheme = std::move(*scheme);
  parsed.host = std::move(*host);
  parsed.path = std::move(*path);
  parsed.normalised = std::move(*normalised);
  // With CURLU_NO_DEFAULT_PORT a port equal to the scheme's default counts as absent: 443 on https
  // leaves the flag false, 8443 sets it.
  parsed.extra_authority = part(url.get(), CURLUPART_USER).has_value() ||
                           part(url.get(), CURLUPART_PASSWORD).has_value() ||
                           part(url.get(), CURLUPART_PORT, CURLU_NO_DEFAULT_PORT).has_value();
  return parsed;
}

// A ".." segment in any spelling a browser would resolve, or a backslash (a browser reads it
// as a slash in http(s) URLs).
bool has_dot_dot_or_backslash(std::string_view path) {
  if (path.find('\\') != std::string_view::npos) return true;
  size_t start = 0;
  // "/a/%2E." is cut into "", "a" and "%2E.", and the last, lowered to "%2e.", is refused. Without
  // a further slash, end becomes size() and start then passes it, which ends the loop.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    std::string lowered;
    for (char c : segment) lowered.push_back(ascii_lower(c));
    if (lowered == ".." || lowered == ".%2e" || lowered == "%2e." || lowered == "%2e%2e") {
      return true;
    }
    start = end + 1;
  }
  return false;
}

bool matches(const ParsedUrl& url, std::string_view pattern) {
  const auto separator = pattern.find("://");
  if (separator == std::string_view::npos) return false;
  const std::string_view scheme = pattern.substr(0, separator);
  std::string_view rest = pattern.substr(separator + 3);
  const auto slash = rest.find('/');
  const std::string_view host = rest.substr(0, slash);
  const std::string_view path = slash == std::string_view::npos ? "/" : rest.substr(slash);
  if (!ascii_iequals(url.scheme, scheme) || !ascii_iequals(url.host, host)) return false;
  // Such a URL fails deny patterns too, yet is still refused, because no allow pattern can match
  // it either.
  if (url.extra_authority || has_dot_dot_or_backslash(url.path)) return false;
  if (path.ends_with('*')) return url.path.starts_with(path.substr(0, path.size() - 1));
  return url.path == path;
}

}  // namespace

kestu::Result<std::string> judge_url(const UrlScope& scope, std::string_view url) {
  const auto refused = [&] { return kestu::fail("Not allowed to open url " + std::string(url)); };
  const auto parsed = parse(url);
  if (!parsed) return refused();
  const auto match = [&](const std::string& pattern) { return matches(*parsed, pattern); };
  // An empty allow list refuses everything, and a deny match wins over any allow match.
  if (std::ranges::none_of(scope.allow, match) || std::ranges::any_of(scope.deny, match)) {
    return refused();
  }
  return parsed->normalised;
}

}  // namespace shell
