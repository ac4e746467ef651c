// Reads a command message carrying a 5 MiB thumbnail (a JSON list of 5,242,880 numbers) with the
// byte-list reader and, as the reference, with the plain DOM reader; prints both times, the growth
// of the peak resident set each causes (the packed read runs first, so its growth is its own), and
// the ratio of the times, the two alternating over pairs after the first read of each.
//   bench_thumbnail_message [pairs (default 5)]
#include <cstdio>
#include <string>

#include "bench_util.h"
#include "common/json_byte_lists.h"

int main(int argc, char** argv) {
  const int pairs = bench::pairs_arg(argc, argv);
  constexpr std::size_t kBytes = 5 * 1024 * 1024;
  std::string text = R"({"cmd":"save_custom_figure_thumbnail","args":{"id":"user-x","data":[)";
  for (std::size_t i = 0; i < kBytes; ++i) {
    if (i != 0) text += ',';
    text += std::to_string((i * 7) % 256);
  }
  text += "]}}";

  const auto packed_read = [&] {
    return kestu::parse_json_with_byte_lists(text).value()["args"]["data"].get_binary().size();
  };
  const auto dom_read = [&] { return nlohmann::json::parse(text)["args"]["data"].size(); };
  // The first read of each, in this order, for the growth of the peak resident set.
  const double base_rss = bench::peak_rss_mib();
  const std::size_t packed_size = packed_read();
  const double packed_rss = bench::peak_rss_mib();
  const std::size_t dom_size = dom_read();
  const double dom_rss = bench::peak_rss_mib();

  const auto values = bench::run_pairs(
      pairs, {{"byte-list", [&] { return bench::seconds_of([&] { (void)packed_read(); }); }},
              {"DOM", [&] { return bench::seconds_of([&] { (void)dom_read(); }); }}});
  std::printf("message: %zu bytes of JSON text, %zu / %zu list items\n", text.size(), packed_size,
              dom_size);
  std::printf("byte-list reader: %.2f ms (median), peak resident set +%.1f MiB\n",
              values.median_of(0) * 1e3, packed_rss - base_rss);
  std::printf("DOM reader:       %.2f ms (median), peak resident set +%.1f MiB\n",
              values.median_of(1) * 1e3, dom_rss - packed_rss);
  bench::print_ratio_summary("ratio byte-list / DOM time", values.ratio(0, 1));
  return 0;
}
