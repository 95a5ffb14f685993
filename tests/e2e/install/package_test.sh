#!/usr/bin/env bash
# Builds the Debian package as `make package` does (with the distribution's
# flags, in a folder of its own) and checks it as a distribution reviewer
# would: lintian finds no error and no warning, every override has its
# reason, the documents, the manual page and the conffile are in it, the
# control fields are complete, the program is hardened and stripped, and its
# debug package gives gdb the function names and lines back.
# usage: package_test.sh SOURCE_DIR PACKAGE_DIR VERSION
set -euo pipefail
src=${1:?usage: package_test.sh SOURCE_DIR PACKAGE_DIR VERSION}
tree=${2:?}
version=${3:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/jt6-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$tree"
rm -f "$tree"/*.deb "$tree"/*.ddeb
# A make of its own, not a part of the make that may run this test.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$src" --no-print-directory package PACKAGE_DIR="$tree" JOBS=8 \
  >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "make package"; }
arch=$(dpkg --print-architecture)
deb=$tree/velkor-jt6_${version}-1_${arch}.deb
ddeb=$tree/velkor-jt6-dbgsym_${version}-1_${arch}.ddeb
[ -f "$deb" ] || fail "no $deb: $(ls "$tree")"
[ -f "$ddeb" ] || fail "no debug package $ddeb"

# lintian, with the notes shown; what the package once lacked stays fixed
# even where lintian rates it a note.
lintian --info --display-info "$deb" "$ddeb" >"$work/lintian" 2>&1 || { cat "$work/lintian"; fail "lintian did not run"; }
if grep -E '^[EW]: ' "$work/lintian"; then fail "lintian errors or warnings"; fi
if grep -E '^I: .*(hardening-no-|no-homepage|no-manual-page|extended-description)' "$work/lintian"; then
  fail "lintian notes on hardening, homepage, manual page or description"
fi
grep -E '^I: ' "$work/lintian" || true

dpkg -c "$deb" | awk '{print $6}' >"$work/files"
for f in ./usr/share/doc/velkor-jt6/copyright ./usr/share/doc/velkor-jt6/changelog.Debian.gz \
         ./usr/share/man/man1/velkor-jt6.1.gz ./etc/velkor-jt6/data.dat ./usr/lib/udev/rules.d/70-velkor-jt6.rules; do
  grep -qx -- "$f" "$work/files" || fail "the package holds no $f"
done
[ "$(dpkg-deb --info "$deb" conffiles)" = /etc/velkor-jt6/data.dat ] || fail "data.dat is not the one conffile"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
[ -n "$(dpkg-deb -f "$deb" Homepage)" ] || fail "no Homepage field"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 3 ] || fail "no extended description"

root=$work/root
dpkg -x "$deb" "$root"
dpkg -x "$ddeb" "$root"
# Every override in the package says why, on the comment lines before it.
for overrides in "$root"/usr/share/lintian/overrides/*; do
  awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next }
       !reason { print FILENAME ": no reason for " $0; bad = 1 } END { exit bad }' "$overrides" \
    || fail "an override without its reason"
done
grep -q 'All rights reserved' "$root/usr/share/doc/velkor-jt6/copyright" || fail "copyright without the licence statement"

exe=$root/usr/bin/velkor-jt6
# (Outputs are taken whole: grep -q would close the pipe on the writer.)
[[ $(file "$exe") == *', stripped'* ]] || fail "the program is not stripped"
[[ $(readelf -d "$exe") == *BIND_NOW* ]] || fail "linked without BIND_NOW"
[[ $(nm -D "$exe") =~ __[a-z]+_chk ]] || fail "built without FORTIFY"
[ "$(env -i PATH="$PATH" XDG_RUNTIME_DIR="$work" "$exe" --version)" = "velkor-jt6 $version" ] || fail "packaged --version"

# gdb finds names and lines only with the debug package.
lookup() {
  gdb -batch -nx -ex "set debug-file-directory $1" -ex "file $exe" \
      -ex "info line RunShell" 2>&1
}
with=$(lookup "$root/usr/lib/debug")
[[ $with == *'of "./app/Startup.cpp"'* ]] || fail "gdb finds no lines with the debug package: $with"
[[ $(lookup /nonexistent) != *Startup.cpp* ]] || fail "the program still holds its debug information"
echo "package test passed: $(basename "$deb") $(basename "$ddeb")"
