#pragma once
// Errors as values: every command body answers a value or one error text.
#include <expected>
#include <string>

namespace kestu {

using Error = std::string;

template <class T>
using Result = std::expected<T, Error>;

using Status = Result<void>;

inline std::unexpected<Error> fail(std::string text) { return std::unexpected<Error>(std::move(text)); }

}  // namespace kestu
