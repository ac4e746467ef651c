/*
 * Fills the call table with the real system calls; it is one static object returned by reference,
 * so a replaced entry affects later callers throughout the process.
 */
#include "common/file_system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace kestu {

namespace {

int rename_noreplace(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int open_unnamed_file(const char* folder, int flags, mode_t mode) {
  return ::open(folder, O_TMPFILE | flags, mode);
}

}  // namespace

FileSystemCalls& file_system_calls() {
  static FileSystemCalls calls{rename_noreplace, open_unnamed_file, ::fsync};
  return calls;
}

}  // namespace kestu
