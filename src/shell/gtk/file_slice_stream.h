#pragma once
// A GInputStream over part of an open file. It reads with pread and has no blocking work to do
// at creation; GLib runs the reads of an asynchronous reader (WebKit reading a scheme response)
// on its worker threads, so the main loop never waits for the disk.
#include <gio/gio.h>

#include "shell/backend.h"

namespace shell::gtk {

// Takes the slice's descriptor; the stream closes it when closed or finalised.
GInputStream* file_slice_stream_new(FileSlice slice);

}  // namespace shell::gtk
