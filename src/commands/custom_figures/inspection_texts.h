#pragma once
// Bounds on what the inspection keeps and answers of a file's texts: a long value is quoted cut
// short with "…", a long list by its first items and a count of the rest. A file can hold
// millions of extension names or a 32 MiB generator; the answer, "prepared.json" and every error
// text stay small whatever it holds, while the short values and few names of a real model are
// kept exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestu::commands {

// A value is kept whole while it writes as at most this many bytes of JSON string content.
inline constexpr std::size_t kKeptValueBytes = 256;
// A list keeps at most this many items, written as at most kKeptListBytes of JSON in all.
inline constexpr std::size_t kKeptListItems = 128;
inline constexpr std::size_t kKeptListBytes = 8 * 1024;
// The longest error text, in bytes (so in characters too).
inline constexpr std::size_t kErrorTextBytes = 2000;
// The ellipsis that marks a cut.
inline constexpr std::string_view kEllipsis = "\u2026";

// The bytes `text` takes inside a JSON string as the answer writes it (escapes counted).
std::size_t json_string_bytes(std::string_view text);

// `text` whole when it writes in `limit` bytes of JSON string content, else its longest start
// that fits with "…" after it, cut between characters.
std::string cut_text(std::string_view text, std::size_t limit = kKeptValueBytes);

// The item that stands for the `rest` items a list leaves out: "… and 12 more".
std::string more_items_text(std::uint64_t rest);

// The first items of a list, each cut (cut_text), and how many the list has in all.
class KeptTexts {
 public:
  void add(std::string_view text);
  // Adds another list's items after this one's.
  void append(const KeptTexts& other);
  void clear() { *this = {}; }

  const std::vector<std::string>& items() const { return items_; }
  std::uint64_t total() const { return total_; }
  // As answered: the kept items, then more_items_text for the rest when there is one.
  std::vector<std::string> listed() const;
  // The items joined by `separator`, as many as fit in `limit` bytes with the count of the rest.
  std::string joined(std::string_view separator, std::size_t limit) const;

  bool operator==(const KeptTexts&) const = default;

 private:
  // Keeps an item already cut while the bounds allow.
  void keep(std::string item);

  std::vector<std::string> items_;
  std::uint64_t total_ = 0;
  std::size_t bytes_ = 0;  // JSON bytes of the kept items
};

// `text` cut to kErrorTextBytes.
std::string bounded_error_text(std::string_view text);

}  // namespace kestu::commands
