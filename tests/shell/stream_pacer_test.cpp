#include "shell/gtk/stream_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>

namespace {

using shell::gtk::StreamPacer;

// A page whose pings wait until the test answers them, oldest first, as the page's main thread
// takes them in order.
struct FakePage {
  std::deque<std::function<void()>> unanswered;
  int pings = 0;
  StreamPacer::Ping ping() {
    return [this](std::function<void()> answered) {
      ++pings;
      unanswered.push_back(std::move(answered));
    };
  }
  void answer_oldest() {
    auto answered = std::move(unanswered.front());
    unanswered.pop_front();
    answered();
  }
  void answer_all() {
    while (!unanswered.empty()) answer_oldest();
  }
};

TEST(StreamPacer, APageThatStopsTakingChunksHoldsTheStreamAWindowAhead) {
  FakePage page;
  StreamPacer pacer(page.ping(), 100, 25);
  int reads = 0;
  const auto read = [&] { ++reads; };

  pacer.before_read(0, read);
  pacer.before_read(24, read);
  EXPECT_EQ(page.pings, 0);  // under one step: no ping yet
  for (std::uint64_t handed : {25, 50, 75, 99}) pacer.before_read(handed, read);
  EXPECT_EQ(page.pings, 3);  // one per step, none answered, reading goes on
  EXPECT_EQ(reads, 6);

  pacer.before_read(100, read);  // a window past the last answer (the start): held
  EXPECT_EQ(reads, 6);
  EXPECT_EQ(page.pings, 4);
  page.answer_oldest();  // the page has taken the first 25 bytes: the held read goes
  EXPECT_EQ(reads, 7);
  pacer.before_read(124, read);
  EXPECT_EQ(reads, 8);
  pacer.before_read(125, read);  // a window past 25
  EXPECT_EQ(reads, 8);
  page.answer_all();
  EXPECT_EQ(reads, 9);
}

// A page that keeps up, its answers coming back a few steps late (a frame or two of its main
// thread), never holds the stream: pacing bounds what is queued, it does not wait on each trip.
TEST(StreamPacer, APageAnsweringLateButWithinTheWindowNeverHoldsTheStream) {
  FakePage page;
  StreamPacer pacer(page.ping(), 100, 10);
  int reads = 0;
  for (std::uint64_t handed = 0; handed <= 2000; handed += 5) {
    pacer.before_read(handed, [&] { ++reads; });
    ASSERT_EQ(reads, static_cast<int>(handed / 5) + 1) << "held at " << handed;
    while (page.unanswered.size() > 6) page.answer_oldest();  // about 60 bytes behind
  }
  EXPECT_EQ(page.pings, 200);
}

TEST(StreamPacer, APageThatAnswersAtOnceNeverHoldsTheStream) {
  int pings = 0;
  StreamPacer pacer(
      [&](std::function<void()> answered) {
        ++pings;
        answered();  // the page is gone: nothing to wait for
      },
      100, 50);
  int reads = 0;
  for (std::uint64_t handed = 0; handed <= 1000; handed += 30) {
    pacer.before_read(handed, [&] { ++reads; });
  }
  EXPECT_EQ(reads, 34);
  EXPECT_GT(pings, 10);
}

}  // namespace
