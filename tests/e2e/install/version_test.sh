#!/usr/bin/env bash
# One version everywhere: `velkor-jt6 --version`, the string table embedded in
# the executable, the AppStream release, the manual page, the package version
# and the latest Debian changelog entry all say project(VERSION). --version
# needs no display and leaves the single-instance guard and the data folder
# alone.
# usage: version_test.sh BUILD_DIR PROGRAM VERSION
set -euo pipefail
build=${1:?usage: version_test.sh BUILD_DIR PROGRAM VERSION}
program=${2:?}
version=${3:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/jt6-version.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
same() { [ "$2" = "$3" ] || fail "$1 says '$2', project(VERSION) is '$3'"; }

mkdir -m 700 "$work/run"
for args in "--version" "-hide --version"; do
  # shellcheck disable=SC2086 # the options are split on purpose
  out=$(env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" \
          "$program" $args 2>"$work/stderr") || fail "velkor-jt6 $args exited with $?: $(cat "$work/stderr")"
  same "velkor-jt6 $args" "$out" "velkor-jt6 $version"
done
[ -z "$(ls -A "$work/run")" ] || fail "--version touched the runtime folder: $(ls -A "$work/run")"
[ ! -e "$work/data" ] || fail "--version made the data folder"

same "the string table" "$(grep -ao '<ver value="[^"]*"/>' "$program" | sort -u)" "<ver value=\"$version\"/>"
same "the AppStream release" \
  "$(grep -o '<release version="[^"]*"' "$build/packaging/com.velkor.jt6.metainfo.xml")" "<release version=\"$version\""
same "the manual page" "$(zcat "$build/packaging/velkor-jt6.1.gz" | sed -n 's/^\.TH .* "\(velkor-jt6 [^"]*\)".*/\1/p')" "velkor-jt6 $version"
same "the package" "$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")" "$version"
same "the Debian changelog" "$(dpkg-parsechangelog -l "$build/packaging/changelog.Debian" -S Version)" "$version-1"
echo "version test passed: $version"
