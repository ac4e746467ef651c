#include "shell/gtk/file_slice_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

using shell::gtk::kSliceReadLimit;

struct KestuFileSliceStream {
  GInputStream parent;
  int fd;
  guint64 offset;
  guint64 remaining;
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
  self->fd = -1;
}

gssize read_slice(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                  GError** error) {
  KestuFileSliceStream* self = slice_of(stream);
  const auto wanted =
      static_cast<size_t>(std::min<guint64>({count, kSliceReadLimit, self->remaining}));
  if (wanted == 0) return 0;
  for (;;) {
    if (g_cancellable_set_error_if_cancelled(cancellable, error)) return -1;
    const ssize_t got = ::pread(self->fd, buffer, wanted, static_cast<off_t>(self->offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int code = errno;
      g_set_error_literal(error, G_IO_ERROR, g_io_error_from_errno(code), g_strerror(code));
      return -1;
    }
    // A file that shrank meanwhile ends the stream early.
    if (got == 0) self->remaining = 0;
    self->offset += static_cast<guint64>(got);
    self->remaining -= std::min<guint64>(self->remaining, static_cast<guint64>(got));
    return got;
  }
}

gssize skip_slice(GInputStream* stream, gsize count, GCancellable*, GError**) {
  KestuFileSliceStream* self = slice_of(stream);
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
  close_fd(
      G_TYPE_CHECK_INSTANCE_CAST(object, kestu_file_slice_stream_get_type(), KestuFileSliceStream));
  G_OBJECT_CLASS(kestu_file_slice_stream_parent_class)->finalize(object);
}

}  // namespace

static void kestu_file_slice_stream_class_init(KestuFileSliceStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = finalize_slice;
  GInputStreamClass* stream = G_INPUT_STREAM_CLASS(klass);
  stream->read_fn = read_slice;
  stream->skip = skip_slice;
  stream->close_fn = close_slice;
}

static void kestu_file_slice_stream_init(KestuFileSliceStream* self) {
  self->fd = -1;
  self->offset = 0;
  self->remaining = 0;
}

namespace shell::gtk {

GInputStream* file_slice_stream_new(FileSlice slice) {
  auto* self =
      static_cast<KestuFileSliceStream*>(g_object_new(kestu_file_slice_stream_get_type(), nullptr));
  self->fd = slice.fd.release();
  self->offset = slice.offset;
  self->remaining = slice.length;
  return G_INPUT_STREAM(self);
}

}  // namespace shell::gtk
