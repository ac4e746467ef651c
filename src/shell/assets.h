#pragma once
// The page's files, compiled into the executable as Brotli streams, and how requests of the
// app scheme ("kestu://localhost/<path>") are answered from them.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/backend.h"

namespace shell {

inline constexpr std::string_view kAppScheme = "kestu";
inline constexpr std::string_view kAssetScheme = "asset";

struct EmbeddedAsset {
  std::string_view path;  // begins with "/", e.g. "/index.html"
  std::span<const unsigned char> brotli;
};

// The MIME type of a file by its extension (application/octet-stream when unknown).
std::string_view mime_type_for(std::string_view path);

kestu::Result<std::string> brotli_decompress(std::span<const unsigned char> compressed);

// The table entry for a request path: the path without its leading "/" ("" means
// "index.html"), else that path + ".html", else + "/index.html", else "index.html". nullptr
// only when the table has no page at all.
const EmbeddedAsset* find_app_asset(std::span<const EmbeddedAsset> table,
                                    std::string_view request_path);

// Answers an app-scheme request (path percent-encoded, without query); HTML answers carry the
// content security policy as a header.
AssetResponse serve_app_asset(std::span<const EmbeddedAsset> table, std::string_view request_path,
                              std::string_view content_security_policy);

// "%41" -> "A". Fails on a malformed escape or an escaped NUL.
kestu::Result<std::string> percent_decode(std::string_view text);

}  // namespace shell
