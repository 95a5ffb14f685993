// libpulse keeps a few allocations for the life of the process (its client
// configuration and per-thread slots), which LeakSanitizer reports at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpulse.so\nleak:libpulsecommon\n"; }
