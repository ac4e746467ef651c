#include "shell/gtk/stream_pacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using shell::gtk::StreamPacer;

// A page whose pings wait until the test answers them.
struct FakePage {
  std::vector<std::function<void()>> unanswered;
  int pings = 0;
  StreamPacer::Ping ping() {
    return [this](std::function<void()> answered) {
      ++pings;
      unanswered.push_back(std::move(answered));
    };
  }
  void answer_all() {
    auto answers = std::move(unanswered);
    unanswered.clear();
    for (auto& answered : answers) answered();
  }
};

TEST(StreamPacer, RunsAtMostAWindowAheadOfThePagesLastAnswer) {
  FakePage page;
  StreamPacer pacer(page.ping(), 100);
  int reads = 0;
  const auto read = [&] { ++reads; };

  pacer.before_read(0, read);
  pacer.before_read(49, read);
  EXPECT_EQ(page.pings, 0);  // under half a window: no ping yet
  pacer.before_read(50, read);
  EXPECT_EQ(page.pings, 1);  // half a window: a ping goes out, reading goes on
  pacer.before_read(99, read);
  EXPECT_EQ(reads, 4);

  pacer.before_read(100, read);  // a window ahead with the ping unanswered: held
  EXPECT_EQ(reads, 4);
  page.answer_all();  // the held read goes, behind a new ping
  EXPECT_EQ(reads, 5);
  EXPECT_EQ(page.pings, 2);
  pacer.before_read(149, read);
  EXPECT_EQ(reads, 6);
}

TEST(StreamPacer, APageThatAnswersAtOnceNeverHoldsTheStream) {
  int pings = 0;
  StreamPacer pacer(
      [&](std::function<void()> answered) {
        ++pings;
        answered();  // the page is gone: nothing to wait for
      },
      100);
  int reads = 0;
  for (std::uint64_t handed = 0; handed <= 1000; handed += 30) {
    pacer.before_read(handed, [&] { ++reads; });
  }
  EXPECT_EQ(reads, 34);
  EXPECT_GT(pings, 10);
}

}  // namespace
