#include "shell/gtk/file_slice_stream.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_dir.h"

// The disk as the stream sees it, whatever file system the test folder is on. Uncached: every read
// that must not wait for the disk (RWF_NOWAIT) is refused as for a file outside the page cache,
// and the reads that do wait are counted by the thread they run on. Cached: every read is
// answered at once, so no read ever goes to a worker.
namespace disk {
enum class Cache { real, cached, uncached };
std::atomic<Cache> cache{Cache::real};
std::atomic<std::thread::id> main_thread{};
std::atomic<int> waiting_reads_on_main{0};
std::atomic<int> waiting_reads_on_workers{0};
}  // namespace disk

extern "C" ssize_t preadv2(int fd, const iovec* parts, int count, off_t offset, int flags) {
  using Preadv2 = ssize_t (*)(int, const iovec*, int, off_t, int);
  static const auto real = reinterpret_cast<Preadv2>(::dlsym(RTLD_NEXT, "preadv2"));
  if (disk::cache == disk::Cache::cached) flags &= ~RWF_NOWAIT;
  if (disk::cache == disk::Cache::uncached) {
    if ((flags & RWF_NOWAIT) != 0) {
      errno = EAGAIN;
      return -1;
    }
    ++(std::this_thread::get_id() == disk::main_thread.load() ? disk::waiting_reads_on_main
                                                              : disk::waiting_reads_on_workers);
  }
  return real(fd, parts, count, offset, flags);
}

namespace {

using kestu::testing::ScratchDir;

struct AsyncRead {
  GMainLoop* loop = nullptr;
  gsize read_size = 5;
  std::string bytes;
  gsize largest_chunk = 0;
  bool failed = false;
  bool ended = false;
};

// Reads the stream to its end the way WebKit reads a scheme response: asynchronously, on a loop.
void read_next(GInputStream* stream, AsyncRead* state);

void on_read(GObject* source, GAsyncResult* result, gpointer data) {
  auto* state = static_cast<AsyncRead*>(data);
  GError* error = nullptr;
  GBytes* chunk = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
  if (chunk == nullptr) {
    g_clear_error(&error);
    state->failed = true;
    state->ended = true;
    g_main_loop_quit(state->loop);
    return;
  }
  gsize size = 0;
  const auto* data_bytes = static_cast<const char*>(g_bytes_get_data(chunk, &size));
  state->bytes.append(data_bytes, size);
  state->largest_chunk = std::max(state->largest_chunk, size);
  g_bytes_unref(chunk);
  if (size == 0) {
    state->ended = true;
    g_main_loop_quit(state->loop);
    return;
  }
  read_next(G_INPUT_STREAM(source), state);
}

void read_next(GInputStream* stream, AsyncRead* state) {
  g_input_stream_read_bytes_async(stream, state->read_size, G_PRIORITY_DEFAULT, nullptr, on_read,
                                  state);
}

// Bytes that differ from their neighbours, so that a chunk out of place shows.
std::string patterned(std::size_t size) {
  std::string content(size, '\0');
  for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 % 251);
  return content;
}

void read_to_end(GInputStream* stream, AsyncRead& state) {
  state.loop = g_main_loop_new(nullptr, FALSE);
  read_next(stream, &state);
  g_main_loop_run(state.loop);
  g_main_loop_unref(state.loop);
}

TEST(FileSliceStream, ReadsExactlyItsSliceAndClosesTheFile) {
  ScratchDir dir;
  const auto file = dir.write("track.mp3", "0123456789abcdef");
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  GInputStream* stream = shell::gtk::file_slice_stream_new({kestu::UniqueFd{fd}, 3, 11});

  AsyncRead state;
  read_to_end(stream, state);
  EXPECT_FALSE(state.failed);
  EXPECT_EQ(state.bytes, "3456789abcd");

  ASSERT_TRUE(g_input_stream_close(stream, nullptr, nullptr));
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // the descriptor went with the stream
  g_object_unref(stream);
}

// WebKit asks for 8 KiB a read and sends each read to the web process as one IPC message; one
// over 4096 bytes in all (the body beside about 80 bytes of header) goes through a shared memory
// mapping per message, which stalled the page's command replies during long transfers.
TEST(FileSliceStream, AnswersWebKitsReadsInChunksThatTravelInline) {
  constexpr gsize kWebKitReadSize = 8192;
  constexpr gsize kInlineBodyLimit = 4096 - 80;
  ScratchDir dir;
  const std::string content = patterned(100'000);
  const auto file = dir.write("model.glb", content);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  GInputStream* stream = shell::gtk::file_slice_stream_new({kestu::UniqueFd{fd}, 1000, 90'000});

  AsyncRead state;
  state.read_size = kWebKitReadSize;
  read_to_end(stream, state);
  EXPECT_FALSE(state.failed);
  EXPECT_EQ(state.bytes, content.substr(1000, 90'000));
  EXPECT_GT(state.largest_chunk, kInlineBodyLimit / 2);  // no needless flood of tiny messages
  EXPECT_LE(state.largest_chunk, kInlineBodyLimit);
  g_object_unref(stream);
}

// WebKit reads a response as fast as the stream gives it and queues every chunk for the page,
// ahead of the page's command replies; a paced stream stops a window ahead of the page's answer.
TEST(FileSliceStream, APacedStreamWaitsForThePageBeforeRunningFurtherAhead) {
  constexpr std::uint64_t kWindow = 16 * 1024;
  ScratchDir dir;
  const std::string content(100'000, 'g');
  const auto file = dir.write("model.glb", content);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::vector<std::function<void()>> unanswered;
  auto pacer = std::make_unique<shell::gtk::StreamPacer>(
      [&](std::function<void()> answered) { unanswered.push_back(std::move(answered)); }, kWindow,
      kWindow / 4);
  GInputStream* stream =
      shell::gtk::file_slice_stream_new({kestu::UniqueFd{fd}, 0, content.size()}, std::move(pacer));

  AsyncRead state;
  state.read_size = 8192;
  state.loop = g_main_loop_new(nullptr, FALSE);
  // Every read is answered on the main loop, none on a worker: the reads have stopped once the
  // loop has nothing left to run. The page has answered nothing yet.
  disk::cache = disk::Cache::cached;
  read_next(stream, &state);
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  EXPECT_GE(state.bytes.size(), kWindow - shell::gtk::kSliceReadLimit);
  EXPECT_LE(state.bytes.size(), kWindow + 2 * shell::gtk::kSliceReadLimit);

  // A page that answers each ping at once lets the stream run to its end.
  while (!state.ended) {
    auto answers = std::move(unanswered);
    unanswered.clear();
    for (auto& answered : answers) answered();
    g_main_context_iteration(nullptr, TRUE);
  }
  disk::cache = disk::Cache::real;
  g_main_loop_unref(state.loop);
  EXPECT_FALSE(state.failed);
  EXPECT_EQ(state.bytes, content);
  g_object_unref(stream);
}

// Reads that would wait for the disk go to a worker, never the main loop's thread; the bytes come
// out the same and in order.
TEST(FileSliceStream, AFileOutsideThePageCacheReadsTheSame) {
  ScratchDir dir;
  const std::string content = patterned(300'000);
  const auto file = dir.write("model.glb", content);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  GInputStream* stream = shell::gtk::file_slice_stream_new({kestu::UniqueFd{fd}, 7, 299'000});

  disk::main_thread = std::this_thread::get_id();
  disk::cache = disk::Cache::uncached;
  AsyncRead state;
  state.read_size = 8192;  // as WebKit reads
  read_to_end(stream, state);
  disk::cache = disk::Cache::real;
  EXPECT_FALSE(state.failed);
  EXPECT_EQ(state.bytes, content.substr(7, 299'000));
  EXPECT_EQ(disk::waiting_reads_on_main, 0);
  // Each read hands out at most kSliceReadLimit bytes, and each went to a worker.
  EXPECT_GE(disk::waiting_reads_on_workers,
            299'000 / static_cast<int>(shell::gtk::kSliceReadLimit));
  g_object_unref(stream);
}

TEST(FileSliceStream, AFileThatShrankEndsTheStreamEarly) {
  ScratchDir dir;
  const auto file = dir.write("model.glb", "0123456789");
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  GInputStream* stream = shell::gtk::file_slice_stream_new({kestu::UniqueFd{fd}, 4, 100});
  char buffer[256];
  gsize got = 0;
  ASSERT_TRUE(g_input_stream_read_all(stream, buffer, sizeof buffer, &got, nullptr, nullptr));
  EXPECT_EQ(std::string(buffer, got), "456789");
  g_object_unref(stream);  // finalising closes the descriptor
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

}  // namespace
