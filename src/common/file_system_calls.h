#pragma once
// The few system calls that some file systems refuse or fail where a local disk succeeds, called
// through one table so that tests can make them behave as such a file system does. Production
// code never changes the table.
#include <sys/types.h>

namespace kestu {

struct FileSystemCalls {
  // renameat2(from, to, RENAME_NOREPLACE): NFS clients, eCryptfs and some FUSE file systems
  // refuse the flag with EINVAL.
  int (*rename_noreplace)(const char* from, const char* to);
  // open(folder, O_TMPFILE | flags, mode), an unnamed file in the folder: refused with
  // EOPNOTSUPP by file systems without it (EISDIR by kernels without it).
  int (*open_unnamed_file)(const char* folder, int flags, mode_t mode);
  // fsync of an open folder, which flushes its entries (a rename or an unlink inside it).
  int (*sync_folder)(int fd);
};

FileSystemCalls& file_system_calls();

}  // namespace kestu
