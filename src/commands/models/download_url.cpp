#include "commands/models/download_url.h"

#include <string>

namespace kestu::commands {

namespace {

struct CurlText {
  char* text = nullptr;
  ~CurlText() { curl_free(text); }
};

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Leading and trailing C0 controls and spaces are not part of an address.
std::string_view trim_controls(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

}  // namespace

Result<CurlUrl> parse_model_url(std::string_view url) {
  const std::string text(trim_controls(url));
  CurlUrl handle(curl_url());
  if (!handle || text.find('\0') != std::string::npos) return fail(std::string(kInvalidModelUrl));
  // Other schemes parse too, so that an http address is refused for its scheme rather than
  // as unparsable.
  const unsigned flags = CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE | CURLU_URLENCODE;
  if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), flags) != CURLUE_OK) {
    return fail(std::string(kInvalidModelUrl));
  }
  CurlText scheme;
  CurlText host;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK ||
      curl_url_get(handle.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK ||
      !equal_ignoring_ascii_case(scheme.text, "https") ||
      !equal_ignoring_ascii_case(host.text, kOfficialAssetHost)) {
    return fail(std::string(kNotOfficialHost));
  }
  return handle;
}

}  // namespace kestu::commands
