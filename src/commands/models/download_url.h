#pragma once
// The address of a model download, parsed once: the handle that passed the host check is the
// very handle the HTTPS client fetches, so parser differences cannot split the two.
#include <memory>
#include <string_view>

#include <curl/curl.h>

#include "common/result.h"

namespace kestu::commands {

inline constexpr std::string_view kOfficialAssetHost = KESTU_OFFICIAL_ASSET_HOST;
inline constexpr std::string_view kInvalidModelUrl = "Invalid model download URL";
inline constexpr std::string_view kNotOfficialHost =
    "Model downloads are limited to the official Vellicor asset host";

struct CurlUrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlFree>;

// Parses an absolute address and accepts it only when its scheme is https and its host equals
// the official asset host, ignoring ASCII case. Port, user info, path and query are not examined.
Result<CurlUrl> parse_model_url(std::string_view url);

}  // namespace kestu::commands
