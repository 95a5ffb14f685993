#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop expects
# of it: a valid desktop entry and metainfo, the icon at every size, the udev
# rule, the manual page, the documents and data.dat, and an installed program
# that starts from there and shows its window.
# usage: install_test.sh BUILD_DIR CONFIG_FOLDER   (under scripts/test-stack, for DISPLAY)
#   CONFIG_FOLDER: the system configuration folder the build looks in for data.dat
set -euo pipefail
build=${1:?usage: install_test.sh BUILD_DIR CONFIG_FOLDER}
config=${2:?usage: install_test.sh BUILD_DIR CONFIG_FOLDER}
work=$(mktemp -d "${TMPDIR:-/tmp}/jt6-install.XXXXXX")
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then
    # The program itself, not strace around it: strace would let it run on.
    pkill -TERM -f -- "$work/prefix/bin/velkor-jt6" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
# udev reads no rules below a temporary prefix, and the install says so.
# (CMake wraps its warnings.)
[[ $(tr -s ' \n' '  ' <"$work/install.log") == *"udev does not read rules from $prefix/lib/udev/rules.d"* ]] \
  || fail "no warning that udev does not read the rule's folder"

desktop=$prefix/share/applications/com.velkor.jt6.desktop
metainfo=$prefix/share/metainfo/com.velkor.jt6.metainfo.xml
[ -x "$prefix/bin/velkor-jt6" ] || fail "no executable in bin/"
desktop-file-validate "$desktop" || fail "desktop entry"
grep -qx 'Name=VELKOR JT6' "$desktop" || fail "desktop entry name"
grep -qx 'Categories=AudioVideo;Audio;' "$desktop" || fail "desktop entry categories"
grep -qx 'StartupWMClass=velkor-jt6' "$desktop" || fail "desktop entry window class"
appstreamcli validate --no-net "$metainfo" || fail "metainfo"

for size in 16 24 32 48 64 96 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/com.velkor.jt6.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "${size}px icon has the wrong size"
done
rule=$prefix/lib/udev/rules.d/70-velkor-jt6.rules
grep -q 'TAG+="uaccess"' "$rule" || fail "udev rule without uaccess"
if grep -q 'MODE=' "$rule"; then fail "udev rule sets a mode"; fi
[ -s "$prefix/share/man/man1/velkor-jt6.1.gz" ] || fail "no manual page"
for doc in copyright changelog.Debian.gz; do
  [ -s "$prefix/share/doc/velkor-jt6/$doc" ] || fail "no $doc"
done
# The build tree's prefix (/usr/local) keeps its configuration below itself.
[ -s "$prefix/etc/velkor-jt6/data.dat" ] || fail "no data.dat in etc/velkor-jt6"

# The installed program, started from another folder with a private home,
# shows its window; data.dat is looked for next to the installed executable,
# then in the configuration folder.
mkdir -m 700 "$work/home" "$work/run"
(cd / && exec env HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_RUNTIME_DIR="$work/run" \
   strace -f -e trace=%file -o "$work/strace.log" "$prefix/bin/velkor-jt6") >"$work/app.log" 2>&1 &
app_pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^VELKOR JT6$' >"$work/window" \
  || { cat "$work/app.log"; fail "the installed program showed no window"; }
class=$(xprop -id "$(head -n 1 "$work/window")" WM_CLASS)
case "$class" in *'"velkor-jt6"'*) ;; *) fail "window class is $class";; esac
grep -q "\"$prefix/bin/data.dat\"" "$work/strace.log" || fail "data.dat was not looked for next to the executable"
grep -q "\"$config/data.dat\"" "$work/strace.log" || fail "data.dat was not looked for in $config"
if grep -q "\"$build/" "$work/strace.log"; then fail "the installed program opened files of the build tree"; fi
echo "install test passed"
