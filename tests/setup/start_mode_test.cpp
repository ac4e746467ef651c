/*
 * Checks that the start mode is display mode for the word "pet" alone, first on given values and
 * then through the environment variable.
 */
#include "main/start_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using kestu::start_mode_from;
using kestu::StartMode;

TEST(StartMode, OnlyTheWordPetInAnyCaseMeansDisplayMode) {
  struct Case {
    const char* value;  // nullptr: unset
    StartMode mode;
  };
  // Nothing is trimmed and no prefix is accepted; whatever is not exactly the word, unset and
  // malformed text included, means desktop mode.
  const Case cases[] = {
      {"pet", StartMode::pet},
      {"PET", StartMode::pet},
      {"Pet", StartMode::pet},
      {"pEt", StartMode::pet},
      {" pet", StartMode::desktop},
      {"pet\n", StartMode::desktop},
      {"pet ", StartMode::desktop},
      {"pets", StartMode::desktop},
      {"petx", StartMode::desktop},
      {"desktop", StartMode::desktop},
      {"", StartMode::desktop},
      {nullptr, StartMode::desktop},
      {"p\xC3\xA9t", StartMode::desktop},  // "pét"
      {"\xFF"
       "pet",
       StartMode::desktop},  // not UTF-8
      // Full Unicode lower-casing leaves no other spelling: fullwidth letters stay themselves.
      {"\xEF\xBC\xB0\xEF\xBC\xA5\xEF\xBC\xB4", StartMode::desktop},
  };
  for (const Case& c : cases) {
    // Null has to become nullopt first, because a string_view must not be built from a null
    // pointer.
    const auto value = c.value != nullptr ? std::optional<std::string_view>(c.value) : std::nullopt;
    EXPECT_EQ(start_mode_from(value), c.mode) << (c.value != nullptr ? c.value : "<unset>");
  }
}

TEST(StartMode, ReadsTheEnvironmentVariable) {
  ::setenv("KESTU_START_MODE", "PeT", 1);
  // The variable is read anew on each call, so three settings in one process give three answers.
  // The last step leaves it unset for later tests.
  EXPECT_EQ(kestu::read_start_mode(), StartMode::pet);
  ::setenv("KESTU_START_MODE", "", 1);
  EXPECT_EQ(kestu::read_start_mode(), StartMode::desktop);
  ::unsetenv("KESTU_START_MODE");
  EXPECT_EQ(kestu::read_start_mode(), StartMode::desktop);
}

}  // namespace
