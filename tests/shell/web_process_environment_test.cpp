// The allocator settings handed to the web processes: added to what the application inherited,
// never overriding a setting the user chose for the same key.
#include <gtest/gtest.h>

#include <string>

#include "shell/gtk/web_context.h"

namespace {

constexpr const char* kOurs =
    "glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072";

TEST(WebProcessMallocTunables, AddsToWhatWasInherited) {
  struct Case {
    const char* inherited;
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, kOurs},
      {"", kOurs},
      {"glibc.pthread.rseq=0", std::string("glibc.pthread.rseq=0:") + kOurs},
      // The user's own threshold wins; only the other setting is added.
      {"glibc.malloc.mmap_threshold=1048576",
       "glibc.malloc.mmap_threshold=1048576:glibc.malloc.trim_threshold=131072"},
      {"glibc.pthread.rseq=0:glibc.malloc.trim_threshold=0",
       "glibc.pthread.rseq=0:glibc.malloc.trim_threshold=0:glibc.malloc.mmap_threshold=131072"},
      // A key that only starts like ours is another key.
      {"glibc.malloc.mmap_threshold_max=1",
       std::string("glibc.malloc.mmap_threshold_max=1:") + kOurs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell::gtk::web_process_malloc_tunables(c.inherited), c.expected)
        << "inherited: " << (c.inherited != nullptr ? c.inherited : "(unset)");
  }
}

}  // namespace
