# The system libraries the program and its tests build on, all from Debian
# packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets DBus)
find_package(Threads REQUIRED)
# The sound server's client, the decoder, the resampler and the loudness meter
# are loaded by the audio engine when first needed (dlopen): only their headers
# are used here.
pkg_check_modules(PULSE_API REQUIRED libpulse)
pkg_check_modules(SNDFILE_API REQUIRED sndfile)
pkg_check_modules(SOXR_API REQUIRED soxr)
pkg_check_modules(EBUR128_API REQUIRED libebur128)
pkg_check_modules(UDEV REQUIRED IMPORTED_TARGET libudev)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-keysyms xcb-xfixes)
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
if(JT6_TESTS OR JT6_BENCH)
  find_package(GTest REQUIRED)
  pkg_check_modules(LIBPULSE IMPORTED_TARGET libpulse-simple libpulse)
endif()
if(JT6_BENCH)
  find_package(benchmark REQUIRED)
endif()
