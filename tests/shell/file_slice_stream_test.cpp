#include "shell/gtk/file_slice_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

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
  read_next(stream, &state);
  // Let the reads run until they stop: the page has answered nothing yet.
  for (int idle = 0; idle < 50;) {
    const auto before = state.bytes.size();
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
    idle = state.bytes.size() == before ? idle + 1 : 0;
  }
  EXPECT_GE(state.bytes.size(), kWindow - shell::gtk::kSliceReadLimit);
  EXPECT_LE(state.bytes.size(), kWindow + 2 * shell::gtk::kSliceReadLimit);

  // A page that answers each ping at once lets the stream run to its end.
  while (!state.ended) {
    auto answers = std::move(unanswered);
    unanswered.clear();
    for (auto& answered : answers) answered();
    g_main_context_iteration(nullptr, TRUE);
  }
  g_main_loop_unref(state.loop);
  EXPECT_FALSE(state.failed);
  EXPECT_EQ(state.bytes, content);
  g_object_unref(stream);
}

// Reads that would wait for the disk go to a worker; the bytes come out the same and in order.
TEST(FileSliceStream, AFileOutsideThePageCacheReadsTheSame) {
  ScratchDir dir;
  const std::string content = patterned(300'000);
  const auto file = dir.write("model.glb", content);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);  // out of the cache, as far as it will go
  GInputStream* stream = shell::gtk::file_slice_stream_new({kestu::UniqueFd{fd}, 7, 299'000});

  AsyncRead state;
  state.read_size = 8192;  // as WebKit reads
  read_to_end(stream, state);
  EXPECT_FALSE(state.failed);
  EXPECT_EQ(state.bytes, content.substr(7, 299'000));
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
