/*
 * Serves a stretch of an open file as a GInputStream that keeps its own offset and count of bytes
 * left. Synchronous reads, worker reads and the first quick try of an asynchronous read all end in
 * read_at, which advances those counters. They have no lock: the code relies on GIO allowing one
 * pending operation per stream. An optional pacer decides when an asynchronous read may start. The
 * stream owns both the descriptor and the pacer.
 */
#include "shell/gtk/file_slice_stream.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

using shell::gtk::kSliceReadLimit;

struct KestuFileSliceStream {
  GInputStream parent;
  // Owned; -1 once closed.
  int fd;
  guint64 offset;
  guint64 remaining;
  // Reported to the pacer before each asynchronous read; skipped bytes are not counted.
  guint64 handed;  // bytes read so far
  // Owned, but a raw pointer, since GObject allocates the instance without running C++
  // constructors or destructors. finalize_slice deletes it.
  shell::gtk::StreamPacer* pacer;
};

struct KestuFileSliceStreamClass {
  GInputStreamClass parent_class;
};

G_DEFINE_TYPE(KestuFileSliceStream, kestu_file_slice_stream, G_TYPE_INPUT_STREAM)

namespace {

KestuFileSliceStream* slice_of(GInputStream* stream) {
  return G_TYPE_CHECK_INSTANCE_CAST(stream, kestu_file_slice_stream_get_type(),
                                    KestuFileSliceStream);
}

void close_fd(KestuFileSliceStream* self) {
  if (self->fd >= 0) ::close(self->fd);
  // Makes a second call harmless: finalize_slice comes here again after close_slice.
  self->fd = -1;
}

// One read at the slice's position with preadv2's `flags`; -1 with errno set when it fails.
gssize read_at(KestuFileSliceStream* self, void* buffer, gsize count, int flags) {
  // Asked for 8192 bytes with 5000 left, one read gives at most 3840 and the next at most 1160.
  const auto wanted =
      static_cast<size_t>(std::min<guint64>({count, kSliceReadLimit, self->remaining}));
  if (wanted == 0) return 0;
  iovec part{buffer, wanted};
  ssize_t got = 0;
  do {
    // The explicit offset leaves the descriptor's own file position alone. A read interrupted by a
    // signal is simply repeated.
    got = ::preadv2(self->fd, &part, 1, static_cast<off_t>(self->offset), flags);
  } while (got < 0 && errno == EINTR);
  // Returns before the counters move, so a read that failed with EAGAIN can be repeated on a
  // worker from the same offset.
  if (got < 0) return -1;
  // A file that shrank meanwhile ends the stream early.
  if (got == 0) self->remaining = 0;
  self->offset += static_cast<guint64>(got);
  self->remaining -= std::min<guint64>(self->remaining, static_cast<guint64>(got));
  self->handed += static_cast<guint64>(got);
  return got;
}

void set_errno_error(GError** error, int code) {
  g_set_error_literal(error, G_IO_ERROR, g_io_error_from_errno(code), g_strerror(code));
}

gssize read_slice(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                  GError** error) {
  if (g_cancellable_set_error_if_cancelled(cancellable, error)) return -1;
  const gssize got = read_at(slice_of(stream), buffer, count, 0);
  // errno still belongs to read_at here; a call put in between could overwrite it.
  if (got < 0) set_errno_error(error, errno);
  return got;
}

// What the worker needs to repeat the read. The buffer is the caller's and must live until the
// read has finished.
struct PendingRead {
  void* buffer;
  gsize count;
};

void read_on_worker(GTask* task, gpointer stream, gpointer data, GCancellable* cancellable) {
  const auto* read = static_cast<const PendingRead*>(data);
  GError* error = nullptr;
  const gssize got =
      read_slice(G_INPUT_STREAM(stream), read->buffer, read->count, cancellable, &error);
  if (got < 0) {
    // The task takes ownership of the error.
    g_task_return_error(task, error);
  } else {
    g_task_return_int(task, got);
  }
}

// As GLib's own asynchronous read, after the pacer lets it go: bytes already in the page cache
// are copied at once (the task still answers from the main loop, never from inside this call),
// and only a read that would wait for the disk goes to a worker. A transfer is thousands of
// reads; a worker's round trip for each, two wake-ups on a busy machine, set its pace.
void read_slice_async(GInputStream* stream, void* buffer, gsize count, int io_priority,
                      GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
  KestuFileSliceStream* self = slice_of(stream);
  GTask* task = g_task_new(stream, cancellable, callback, data);
  g_task_set_priority(task, io_priority);
  auto* read = g_new(PendingRead, 1);
  *read = {buffer, count};
  g_task_set_task_data(task, read, g_free);
  // Holds the reference from g_task_new and drops it at its end, so it must run exactly once:
  // never would leave the reader waiting, twice would release the task too often. The task in turn
  // keeps the stream, and so `self`, alive.
  auto run = [task, self, buffer, count] {
    GError* error = nullptr;
    // The read may have been cancelled while the pacer held it back.
    if (!g_task_return_error_if_cancelled(task)) {
      // RWF_NOWAIT may return fewer bytes than wanted when only part is cached; that is a valid
      // short read.
      const gssize got = read_at(self, buffer, count, RWF_NOWAIT);
      if (got >= 0) {
        g_task_return_int(task, got);
      } else if (errno == EAGAIN || errno == EOPNOTSUPP) {
        g_task_run_in_thread(task, read_on_worker);
      } else {
        set_errno_error(&error, errno);
        g_task_return_error(task, error);
      }
    }
    g_object_unref(task);
  };
  if (self->pacer != nullptr) {
    self->pacer->before_read(self->handed, std::move(run));
  } else {
    run();
  }
}

gssize read_slice_finish(GInputStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_int(G_TASK(result), error);
}

gssize skip_slice(GInputStream* stream, gsize count, GCancellable*, GError**) {
  KestuFileSliceStream* self = slice_of(stream);
  // Moves the position without reading, and never beyond the end of the slice.
  const guint64 skipped = std::min<guint64>(count, self->remaining);
  self->offset += skipped;
  self->remaining -= skipped;
  return static_cast<gssize>(skipped);
}

gboolean close_slice(GInputStream* stream, GCancellable*, GError**) {
  close_fd(slice_of(stream));
  return TRUE;
}

void finalize_slice(GObject* object) {
  auto* self =
      G_TYPE_CHECK_INSTANCE_CAST(object, kestu_file_slice_stream_get_type(), KestuFileSliceStream);
  close_fd(self);
  delete self->pacer;
  // The parent's finalize comes last, after this type's own resources are released.
  G_OBJECT_CLASS(kestu_file_slice_stream_parent_class)->finalize(object);
}

}  // namespace

static void kestu_file_slice_stream_class_init(KestuFileSliceStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = finalize_slice;
  GInputStreamClass* stream = G_INPUT_STREAM_CLASS(klass);
  stream->read_fn = read_slice;
  stream->read_async = read_slice_async;
  stream->read_finish = read_slice_finish;
  stream->skip = skip_slice;
  stream->close_fn = close_slice;
}

static void kestu_file_slice_stream_init(KestuFileSliceStream* self) {
  // 0 is a valid descriptor, so the zeroed memory of a new instance would not mean "none".
  self->fd = -1;
  self->offset = 0;
  self->remaining = 0;
  self->handed = 0;
  self->pacer = nullptr;
}

namespace shell::gtk {

GInputStream* file_slice_stream_new(FileSlice slice, std::unique_ptr<StreamPacer> pacer) {
  auto* self =
      static_cast<KestuFileSliceStream*>(g_object_new(kestu_file_slice_stream_get_type(), nullptr));
  // release() hands over ownership: from here the stream, not `slice`, closes the descriptor.
  self->fd = slice.fd.release();
  self->offset = slice.offset;
  self->remaining = slice.length;
  self->pacer = pacer.release();
  return G_INPUT_STREAM(self);
}

}  // namespace shell::gtk
