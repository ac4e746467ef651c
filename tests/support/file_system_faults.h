#pragma once
// Makes the calls of common/file_system_calls.h behave, for one scope, as on file systems that
// refuse a feature or fail a flush; the real calls come back when the scope ends.
//   FileSystemFaults faults;
//   faults.refuse_rename_noreplace();   // as on NFS or eCryptfs
#include <cerrno>

#include "common/file_system_calls.h"

namespace kestu::testing {

class FileSystemFaults {
 public:
  FileSystemFaults() : saved_(file_system_calls()) {}
  ~FileSystemFaults() { file_system_calls() = saved_; }
  FileSystemFaults(const FileSystemFaults&) = delete;
  FileSystemFaults& operator=(const FileSystemFaults&) = delete;

  // How often a faked call was made since the scope began.
  static int& calls() {
    static int count = 0;
    return count;
  }

  // renameat2(..., RENAME_NOREPLACE) answers EINVAL.
  void refuse_rename_noreplace() {
    calls() = 0;
    file_system_calls().rename_noreplace = [](const char*, const char*) { return refuse(EINVAL); };
  }
  // open(..., O_TMPFILE) answers EOPNOTSUPP.
  void refuse_unnamed_files() {
    calls() = 0;
    file_system_calls().open_unnamed_file = [](const char*, int, mode_t) {
      return refuse(EOPNOTSUPP);
    };
  }
  // Flushing a folder fails with EIO.
  void fail_folder_flush() {
    calls() = 0;
    file_system_calls().sync_folder = [](int) { return refuse(EIO); };
  }

 private:
  static int refuse(int error) {
    ++calls();
    errno = error;
    return -1;
  }

  FileSystemCalls saved_;
};

}  // namespace kestu::testing
