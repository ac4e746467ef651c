/*
 * Turns a system clock time into fixed-width UTC text by splitting it into a calendar day and the
 * time within that day.
 */
#include "common/timestamp.h"

#include <cstdio>

namespace kestu {

std::string format_record_timestamp(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // floor, not a cast: a cast would round times before 1970 towards the epoch.
  const auto millis = floor<milliseconds>(time);
  // Rounding down keeps the remainder non-negative: one millisecond before 1970 falls on
  // 1969-12-31 and leaves 23:59:59.999.
  const auto day = floor<days>(millis);
  const year_month_day date{day};
  const hh_mm_ss clock{millis - day};
  char text[40];
  std::snprintf(
      text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text;
}

std::string now_timestamp() { return format_record_timestamp(std::chrono::system_clock::now()); }

}  // namespace kestu
