#pragma once
// Where the event reader may take up a text that the fast reader found at fault. The event
// reader describes every fault, but it reads several times slower: taken up shortly before the
// fault, with a short stand-in for the sound text before it, it finds the same fault and
// describes it as a read of the whole text would.
#include <cstdint>
#include <optional>
#include <string>

namespace kestu {

class JsonTextPieces;

// The text's first `offset` bytes leave the event reader where `stand_in` does; they hold
// `lines` line feeds and `columns` bytes after the last of them, which the place of a fault found
// in `stand_in` and the rest of the text is moved on by.
struct JsonResumePoint {
  std::uint64_t offset = 0;
  std::string stand_in;
  std::uint64_t lines = 0;
  std::uint64_t columns = 0;
};

// Reads `text` (from its start) again up to `fault`, the byte where the fast reader found the
// text at fault (its length when the text ended early), the last few KiB a byte at a time to
// see where tokens end. The point is the end of a token shortly before the fault: before the
// start of the last string or number there, which the event reader quotes the text from, or far
// enough before the fault that the quote is the same. When a long string, number or run of white
// space leaves no such point in those few KiB, it is the end of a token found in a few hundred
// bytes read a byte at a time 64 KiB, 1 MiB or 8 MiB before the fault; none when there is none
// there either: the event reader then reads the whole text.
std::optional<JsonResumePoint> find_json_resume_point(JsonTextPieces& text, std::uint64_t fault);

}  // namespace kestu
