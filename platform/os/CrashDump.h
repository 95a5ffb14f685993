#pragma once

#include <string_view>

// Crash dumps. Once installed, a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGABRT) writes an ELF core file of the process, mode 0600, named
// "<dump folder>/<executable>_YYYYMMDDhhmmss.dmp" after the local time, and the
// process then dies of the original signal. The folder chain is created as
// needed; a dump in the same second replaces the earlier one. Only the newest
// three dumps of the program are kept: older ones are deleted before a new
// one is written. When the folder's file system has less free space than the
// dump needs, nothing is written and the reason goes to standard error; a
// dump that fails half-way (disk full, file-size limit) is removed. With an
// empty dump folder the dump goes to the program folder. The path of every
// dump is written to standard error. Open one with `gdb <executable> <dump>`.
//
// The handler runs on an alternate signal stack for the installing thread (so
// a stack overflow there is caught too); other threads run it on their own stack.

namespace jt6os {

// Installs the handler; call it first thing in main(), from the main thread.
// `executableName` names the dump files (see ExecutableName() in Folders.h).
// The offset of local time from UTC is taken now. A second call does nothing.
// False when the handler could not be installed (memory or sigaction failed).
[[nodiscard]] bool InstallCrashHandler(std::string_view dumpFolder, std::string_view executableName);

// Whether the handler is installed.
bool CrashHandlerInstalled();

} // namespace jt6os
