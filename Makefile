# The two commands of the README:
#   make run    set up, build the release program and start it
#   make check  set up, build with tests, start the test stack and run the whole suite
# and: make bench (benchmarks), make package (Debian package), make fuzz
# (the libFuzzer targets of fuzz/, FUZZ_SECONDS each).

JOBS    ?= $(shell nproc)
CMAKE    = cmake -G Ninja -S .
# The tests of a tree under the test stack: the tests labelled "stack" (they
# drive real X, D-Bus and sound servers) get up to three attempts, all others
# one; every test that passed only on a retry is listed at the end.
RUN_TESTS = scripts/test-stack scripts/run-tests

.PHONY: setup run release check check-main check-sanitize check-long check-fuzz fuzz fuzz-build bench package clean

setup:
	@scripts/setup

release: setup
	$(CMAKE) -B build/release -DCMAKE_BUILD_TYPE=Release -DJT6_TESTS=OFF
	cmake --build build/release -j $(JOBS)

run: release
	build/release/velkor-jt6

# Ends with the reports of the three runs again: the tests that passed only
# on a retry, and ctest's summary lines.
check: setup
	$(MAKE) --no-print-directory check-main
	$(MAKE) --no-print-directory check-sanitize
	$(MAKE) --no-print-directory check-fuzz
	@scripts/run-tests --report build/check build/asan build/tsan

check-main:
	$(CMAKE) -B build/check -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build/check -j $(JOBS)
	$(RUN_TESTS) build/check -j $(JOBS)

# The long variants of some tests, on the check tree: 200 settings saves killed
# with SIGKILL instead of 10 (JT6_LONG=1), and the device link's fault mixes
# with ten times the transfers (a few minutes).
LONG_TESTS = board_settings_kill_test
check-long: setup
	$(CMAKE) -B build/check -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build/check -j $(JOBS)
	JT6_LONG=1 $(RUN_TESTS) build/check -j $(JOBS) -R '^($(LONG_TESTS))\.'
	JT6_FAULT_MIX_SCALE=10 build/check/tests/HidDevice/hid_hostile_device_test --gtest_filter='*FaultMix*'

# The tests labelled "sanitize" again, in an ASan+UBSan build and in a TSan build.
check-sanitize:
	$(CMAKE) -B build/asan -DCMAKE_BUILD_TYPE=Debug -DJT6_SANITIZE=address
	cmake --build build/asan -j $(JOBS) --target sanitize_tests
	$(RUN_TESTS) build/asan -j $(JOBS)
	$(CMAKE) -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DJT6_SANITIZE=thread
	cmake --build build/tsan -j $(JOBS) --target sanitize_tests
	TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp" \
	  $(RUN_TESTS) build/tsan -j $(JOBS)

# The libFuzzer targets (fuzz/), in a clang tree of their own with ASan+UBSan.
# `make fuzz` runs each for FUZZ_SECONDS (their corpora grow in
# build/fuzz/fuzz/corpus); `make check` runs each over its seeds and then for
# FUZZ_CHECK_SECONDS. Crashing inputs stay in build/fuzz/fuzz/crashes.
FUZZ_SECONDS       ?= 300
FUZZ_CHECK_SECONDS ?= 20
fuzz-build:
	$(CMAKE) -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJT6_TESTS=OFF -DJT6_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/fuzz -j $(JOBS) --target fuzz_targets

fuzz: setup fuzz-build
	fuzz/run build/fuzz $(FUZZ_SECONDS)

check-fuzz: fuzz-build
	fuzz/run --check build/fuzz $(FUZZ_CHECK_SECONDS)

bench: setup
	$(CMAKE) -B build/bench -DCMAKE_BUILD_TYPE=Release -DJT6_TESTS=OFF -DJT6_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	scripts/test-stack scripts/run-benches build/bench

# Built with the distribution's flags, hardening included (CMake reads no
# CPPFLAGS, so they go with the compiler flags); given on every configure, so
# an existing tree takes them too. tests/e2e/install builds it in a folder of
# its own (PACKAGE_DIR).
PACKAGE_DIR ?= build/package
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package: setup
	$(CMAKE) -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DJT6_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_C_FLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_DIR) -j $(JOBS) --target package

clean:
	rm -rf build
