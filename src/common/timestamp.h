#pragma once
// Time stamps of stored records: UTC in RFC 3339 form with exactly three fractional digits
// (milliseconds truncated, never rounded) and the suffix "Z", e.g. 2024-05-06T07:08:09.123Z.
// For this fixed form, comparing the texts byte by byte orders them by time.
#include <chrono>
#include <string>

namespace kestu {

std::string format_record_timestamp(std::chrono::system_clock::time_point time);

// The current time in that form.
std::string now_timestamp();

}  // namespace kestu
