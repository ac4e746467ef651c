#pragma once
// The Range header of a request for a file of known size: which bytes to answer.
#include <cstdint>
#include <optional>
#include <string_view>

namespace shell {

struct RangeChoice {
  enum class Kind {
    whole,          // 200: no header, or one this server ignores (another unit, several ranges)
    partial,        // 206 with Content-Range
    unsatisfiable,  // 416: the range starts at or past the end
  };
  Kind kind = Kind::whole;
  std::uint64_t first = 0;
  std::uint64_t length = 0;  // of the answered bytes; the whole size for `whole`
};

// One "bytes=" range: "a-b", "a-" or the suffix form "-n". A header that does not parse is
// ignored (the whole file), as HTTP allows; so is a list of ranges.
RangeChoice choose_range(std::optional<std::string_view> header, std::uint64_t size);

}  // namespace shell
