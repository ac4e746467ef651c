#pragma once
// A GInputStream over part of an open file. It reads at an offset and has no blocking work to do
// at creation; an asynchronous reader (WebKit reading a scheme response) gets bytes that are in
// the page cache at once and has a read that would wait for the disk run on GLib's workers, so
// the main loop never waits for the disk.
#include <gio/gio.h>

#include <cstddef>
#include <memory>

#include "shell/backend.h"
#include "shell/gtk/stream_pacer.h"

namespace shell::gtk {

// The most one read hands out. WebKit reads a scheme response 8 KiB at a time and sends each read
// to the web process as one IPC message; a message body over about 4 KiB travels in a shared
// memory mapping made and unmapped for that message alone, and on these machines the unmapping
// (a TLB shootdown across the cores) held up the page's other messages, command replies among
// them, for hundreds of milliseconds during a long transfer. Smaller reads travel inline.
inline constexpr std::size_t kSliceReadLimit = 3840;

// Takes the slice's descriptor; the stream closes it when closed or finalised. With a pacer, an
// asynchronous read waits for the pacer's leave.
GInputStream* file_slice_stream_new(FileSlice slice, std::unique_ptr<StreamPacer> pacer = nullptr);

}  // namespace shell::gtk
