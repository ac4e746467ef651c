/*
 * Answers page requests from a table of Brotli-compressed files held in memory, and supplies the
 * path decoding and MIME lookup that file serving by scope also uses. A request is
 * percent-decoded, matched to a table entry with fallbacks, decompressed in full and labelled by
 * the entry's extension. Nothing is cached or kept between calls, so each request decompresses its
 * file again. Failures become plain-text responses: 400 for a bad path, 404 for no entry, 500 for
 * a bad stream.
 */
#include "shell/assets.h"

#include <brotli/decode.h>

#include <array>
#include <memory>
#include <utility>

#include "shell/ascii.h"

namespace shell {

namespace {

const EmbeddedAsset* lookup(std::span<const EmbeddedAsset> table, std::string_view path) {
  for (const auto& asset : table) {
    // Table paths begin with "/" while the argument has none, so "pet.html" matches "/pet.html"
    // without building a string. The length test stops a mere suffix such as "/sub/pet.html" from
    // matching.
    if (asset.path.size() == path.size() + 1 && asset.path.ends_with(path) &&
        asset.path.front() == '/') {
      return &asset;
    }
  }
  return nullptr;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = ascii_lower(c);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

}  // namespace

std::string_view mime_type_for(std::string_view path) {
  // The results view string literals, so they outlive the path passed in.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kTypes{{
      {".html", "text/html"},        {".htm", "text/html"},
      {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},          {".json", "application/json"},
      {".svg", "image/svg+xml"},     {".png", "image/png"},
      {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},       {".gif", "image/gif"},
      {".ico", "image/x-icon"},      {".glb", "model/gltf-binary"},
      {".gltf", "model/gltf+json"},  {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},         {".wav", "audio/wav"},
      {".wasm", "application/wasm"}, {".woff2", "font/woff2"},
      {".woff", "font/woff"},        {".ttf", "font/ttf"},
      {".txt", "text/plain"},        {".bin", "application/octet-stream"},
  }};
  // Only the last path segment is searched, so a dot in a folder name ("/v1.2/readme") is not
  // taken for an extension.
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const auto extension = name.substr(dot);
    for (const auto& [suffix, type] : kTypes) {
      if (ascii_iequals(extension, suffix)) return type;
    }
  }
  return "application/octet-stream";
}

kestu::Result<std::string> brotli_decompress(std::span<const unsigned char> compressed) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return kestu::fail("cannot create a Brotli decoder");
  std::string out;
  // The decoder advances available_in and next_in itself, so they live outside the loop, while the
  // output buffer is offered afresh on every pass.
  size_t available_in = compressed.size();
  const uint8_t* next_in = compressed.data();
  std::array<uint8_t, 65536> buffer;
  for (;;) {
    size_t available_out = buffer.size();
    uint8_t* next_out = buffer.data();
    const auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                      &available_out, &next_out, nullptr);
    // Append before looking at the result: the call that reports success may also have produced
    // the last bytes.
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) return out;
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    // All the input was handed over at the start, so a wish for more means the stream ends early.
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) {
      return kestu::fail("the embedded asset is truncated");
    }
    return kestu::fail(std::string("the embedded asset is corrupt: ") +
                       BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
  }
}

const EmbeddedAsset* find_app_asset(std::span<const EmbeddedAsset> table,
                                    std::string_view request_path) {
  std::string path(request_path);
  if (path.starts_with('/')) path.erase(0, 1);
  if (path.empty()) path = "index.html";
  // "/pet" tries "pet", "pet.html" and "pet/index.html" in that order, so an exact file wins over
  // a page.
  for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
    if (const auto* asset = lookup(table, candidate)) return asset;
  }
  // An unknown path gets the main page, which is answered with status 200, not 404.
  return lookup(table, "index.html");
}

AssetResponse serve_app_asset(std::span<const EmbeddedAsset> table, std::string_view request_path,
                              std::string_view content_security_policy) {
  auto decoded = percent_decode(request_path);
  if (!decoded) return plain_response(400, decoded.error());
  const EmbeddedAsset* asset = find_app_asset(table, *decoded);
  if (asset == nullptr) return plain_response(404, "Not Found");
  auto body = brotli_decompress(asset->brotli);
  if (!body) return plain_response(500, body.error());
  AssetResponse response;
  // The type comes from the entry found, not the request: "/pet" answered by "/pet.html" must
  // count as HTML to receive the policy header below.
  response.mime_type = mime_type_for(asset->path);
  response.body = std::move(*body);
  if (response.mime_type == "text/html") {
    response.headers.emplace_back("Content-Security-Policy", std::string(content_security_policy));
  }
  return response;
}

kestu::Result<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must lie inside the text: "%41" passes with i = 0 and size 3, "%4" fails.
    if (i + 2 >= text.size()) return kestu::fail("malformed percent escape in the path");
    const int high = hex_value(text[i + 1]);
    const int low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return kestu::fail("malformed percent escape in the path");
    const char byte = static_cast<char>(high * 16 + low);
    // File serving hands the decoded path to C calls, which would stop at a NUL.
    if (byte == '\0') return kestu::fail("NUL in the path");
    out.push_back(byte);
    // Skips the two digits; the loop steps over the "%". Decoded output is not scanned again, so
    // "%2541" gives "%41".
    i += 2;
  }
  return out;
}

}  // namespace shell
