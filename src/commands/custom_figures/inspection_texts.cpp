/*
 * Measures texts by the JSON bytes they take and shortens them to a byte budget. A text added to a
 * list is first cut on its own, then kept only while the list's item and byte bounds allow; after
 * the first one left out, the list only counts. The running total and the kept items together tell
 * how many were left out, which both ways of writing the list turn into a closing summary.
 */
#include "commands/custom_figures/inspection_texts.h"

namespace kestu::commands {

namespace {

bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Bytes of 0x80 and above count as one each, because UTF-8 text is written unescaped.
std::size_t json_byte_bytes(unsigned char byte) {
  switch (byte) {
    case '"':
    case '\\':
    case '\b':
    case '\f':
    case '\n':
    case '\r':
    case '\t':
      return 2;
    default:
      return byte < 0x20 ? 6 : 1;  // \u00XX
  }
}

// Quotes and the comma between items.
constexpr std::size_t kItemFrameBytes = 3;

}  // namespace

std::size_t json_string_bytes(std::string_view text) {
  std::size_t bytes = 0;
  for (const char c : text) bytes += json_byte_bytes(static_cast<unsigned char>(c));
  return bytes;
}

std::string cut_text(std::string_view text, std::size_t limit) {
  if (json_string_bytes(text) <= limit) return std::string(text);
  const std::size_t room = limit > kEllipsis.size() ? limit - kEllipsis.size() : 0;
  std::size_t end = 0;
  std::size_t bytes = 0;
  // The early return above means the text exceeds the room, so this loop ends by its break and
  // text[end] stays readable below. With 300 letters and a limit of 256, the room is 253: 253
  // letters and the 3-byte ellipsis make 256.
  while (end < text.size()) {
    const std::size_t next = bytes + json_byte_bytes(static_cast<unsigned char>(text[end]));
    if (next > room) break;
    bytes = next;
    ++end;
  }
  while (end > 0 && continues_character(text[end])) --end;
  return std::string(text.substr(0, end)) + std::string(kEllipsis);
}

std::string more_items_text(std::uint64_t rest) {
  return std::string(kEllipsis) + " and " + std::to_string(rest) + " more";
}

void KeptTexts::keep(std::string item) {
  ++total_;
  if (items_.size() != total_ - 1) return;  // once one is left out, so is every later one
  // Items of 256 JSON bytes cost 259 each, so 31 of them (8029 bytes) fit in 8192 and the 32nd is
  // only counted.
  const std::size_t bytes = json_string_bytes(item) + kItemFrameBytes;
  if (items_.size() >= kKeptListItems || bytes_ + bytes > kKeptListBytes) return;
  bytes_ += bytes;
  items_.push_back(std::move(item));
}

void KeptTexts::add(std::string_view text) {
  if (items_.size() != total_) {
    ++total_;  // counted only: nothing is cut or kept
    return;
  }
  keep(cut_text(text));
}

void KeptTexts::append(const KeptTexts& other) {
  for (const std::string& item : other.items_) keep(item);
  // keep() has already counted the other list's kept items, so only those it left out are added
  // here. That also makes the total exceed the kept items, which stops this list from keeping
  // later ones.
  const std::uint64_t left_out = other.total_ - other.items_.size();
  total_ += left_out;
}

std::vector<std::string> KeptTexts::listed() const {
  std::vector<std::string> out = items_;
  if (total_ > items_.size()) out.push_back(more_items_text(total_ - items_.size()));
  return out;
}

std::string KeptTexts::joined(std::string_view separator, std::size_t limit) const {
  std::string out;
  std::size_t used = 0;
  for (const std::string& item : items_) {
    // For "aa", "bb", "cc" with ", " and a limit of 20, "aa" needs 2 + 2 + 14 = 18 bytes with its
    // summary and goes in; "bb" would need 22, so the answer is "aa, … and 2 more". When not even
    // the first item fits, the summary stands alone.
    const std::size_t rest = total_ - used - 1;
    // What this item adds, and the summary that must still fit after it when items remain.
    std::size_t after = out.size() + (used == 0 ? 0 : separator.size()) + item.size();
    if (rest > 0) after += separator.size() + more_items_text(rest).size();
    if (after > limit) break;
    if (used != 0) out += separator;
    out += item;
    ++used;
  }
  if (used < total_) {
    if (used != 0) out += separator;
    out += more_items_text(total_ - used);
  }
  return out;
}

std::string bounded_error_text(std::string_view text) { return cut_text(text, kErrorTextBytes); }

}  // namespace kestu::commands
