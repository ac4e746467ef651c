// Reads a command message carrying a 5 MiB thumbnail (a JSON list of 5,242,880 numbers) with the
// byte-list reader and, as the reference, with the plain DOM reader; prints both times, the growth
// of the peak resident set each causes (the packed read runs first, so its growth is its own), and
// the ratio of the times.
#include <cstdio>
#include <string>

#include "bench_util.h"
#include "common/json_byte_lists.h"

int main() {
  constexpr std::size_t kBytes = 5 * 1024 * 1024;
  std::string text = R"({"cmd":"save_custom_figure_thumbnail","args":{"id":"user-x","data":[)";
  for (std::size_t i = 0; i < kBytes; ++i) {
    if (i != 0) text += ',';
    text += std::to_string((i * 7) % 256);
  }
  text += "]}}";

  const double base_rss = bench::peak_rss_mib();
  std::size_t packed_size = 0;
  const double packed_seconds = bench::best_seconds(3, [&] {
    packed_size =
        kestu::parse_json_with_byte_lists(text).value()["args"]["data"].get_binary().size();
  });
  const double packed_rss = bench::peak_rss_mib();
  std::size_t dom_size = 0;
  const double dom_seconds = bench::best_seconds(
      3, [&] { dom_size = nlohmann::json::parse(text)["args"]["data"].size(); });
  const double dom_rss = bench::peak_rss_mib();

  std::printf("message: %zu bytes of JSON text, %zu / %zu list items\n", text.size(), packed_size,
              dom_size);
  std::printf("byte-list reader: %.2f ms, peak resident set +%.1f MiB\n", packed_seconds * 1e3,
              packed_rss - base_rss);
  std::printf("DOM reader:       %.2f ms, peak resident set +%.1f MiB\n", dom_seconds * 1e3,
              dom_rss - packed_rss);
  std::printf("ratio byte-list / DOM time: %.3f\n", packed_seconds / dom_seconds);
  return 0;
}
