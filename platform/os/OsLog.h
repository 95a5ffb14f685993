#pragma once

// Error reports of the operating-system services. An entry goes to the
// toolkit's log manager at error level under the tag "os" when one is
// installed and takes it, and to standard error otherwise. Never fails.
// Not for use in signal handlers.

namespace jt6os::detail {

[[gnu::format(printf, 4, 5)]] void LogOsError(const char* file, int line, const char* function,
                                              const char* format, ...);

} // namespace jt6os::detail

#define JT6_OS_ERROR(...) ::jt6os::detail::LogOsError(__FILE__, __LINE__, __func__, __VA_ARGS__)
