#pragma once
// The size of a package's central directory, as its end records claim it, checked before libzip
// opens the archive: libzip reads the whole directory first, so a file claiming millions of
// entries would cost memory and time before the entry count could be looked at.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "common/result.h"

namespace kestu::commands {

// Reads out.size() bytes at offset; fewer only at the end of the data.
using ReadPackageBytes =
    std::function<Result<std::size_t>(std::uint64_t offset, std::span<unsigned char> out)>;

// Every end-of-central-directory record a ZIP reader could take (each one in the last 64 KiB
// that is not refused outright as part of a split archive; through its ZIP64 locator the ZIP64
// record it points to) must claim at most five entries and a directory no larger than five
// entries can fill. Else "Package entry count is outside the allowed range". An archive without
// such a record is left to the ZIP reader to refuse.
Status check_package_directory_bounds(std::uint64_t size, const ReadPackageBytes& read);
Status check_package_directory_bounds(int fd, std::uint64_t size);
Status check_package_directory_bounds(std::string_view bytes);

}  // namespace kestu::commands
