#!/bin/bash
# check-install.sh BUILD_DIR PLUGIN_DIR BIN_DIR WITH_PLUGIN
# `cmake --install` of the build into a prefix of its own: every file in its freedesktop place,
# the desktop entry valid, the launcher reachable on the search path; then the Debian package
# made by CPack holds the same files in the same places. Exit status 77: a tool is missing.
set -euo pipefail
build=$1 plugindir=$2 bindir=$3 with_plugin=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"
for tool in desktop-file-validate cpack dpkg-deb; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/usr
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "install"; }

expected=(
  "$plugindir/QVcontrol" "$plugindir/Quorvista.lng"
  "$bindir/quorvista-info" "$bindir/quorvista-playlist" "$bindir/quorvista-thumbnailer" "$bindir/quorvista-doublecmd"
  share/applications/quorvista.desktop share/thumbnailers/quorvista.thumbnailer
  share/icons/hicolor/scalable/apps/quorvista.svg share/icons/hicolor/48x48/apps/quorvista.png
  share/icons/hicolor/256x256/apps/quorvista.png share/doc/quorvista/double-commander.md
)
[ "$with_plugin" = 1 ] && expected+=("$plugindir/Quorvista.wlx")
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
for f in "$plugindir/QVcontrol" "$bindir/quorvista-doublecmd"; do
  [ -x "$prefix/$f" ] || fail "$f is not executable"
done
# QVcontrol on the search path is a relative link to the one beside the plug-in.
[ -L "$prefix/$bindir/QVcontrol" ] || fail "$bindir/QVcontrol is not a link"
[ "$(readlink -f "$prefix/$bindir/QVcontrol")" = "$(readlink -f "$prefix/$plugindir/QVcontrol")" ] ||
  fail "$bindir/QVcontrol leads to $(readlink -f "$prefix/$bindir/QVcontrol")"
case "$(readlink "$prefix/$bindir/QVcontrol")" in /*) fail "the QVcontrol link is absolute" ;; esac
ASAN_OPTIONS=detect_leaks=0 "$prefix/$bindir/QVcontrol" --help > /dev/null || fail "QVcontrol --help"
desktop-file-validate "$prefix/share/applications/quorvista.desktop" || fail "desktop-file-validate"
if [ "$with_plugin" = 1 ]; then
  # The installed helper finds the installed plug-in.
  detect=$(ASAN_OPTIONS=detect_leaks=0 "$prefix/$bindir/quorvista-doublecmd" --detect-string)
  case "$detect" in 'EXT="AVI" | '*'EXT="MKV"'*) ;; *) fail "detect string: $detect" ;; esac
fi

# The package: the same files under /usr.
mkdir -p "$work/pkg"
(cd "$work/pkg" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" \
   -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/*.deb | head -1)
[ -n "$deb" ] || fail "no package"
dpkg-deb -c "$deb" > "$work/contents"
for f in "${expected[@]}"; do
  grep -q " \./usr/$f\$" "$work/contents" || fail "the package lacks /usr/$f"
done
grep -q " \./usr/$bindir/QVcontrol -> " "$work/contents" || fail "the package lacks the QVcontrol link"
[ "$(dpkg-deb -f "$deb" Package)" = quorvista ] || fail "package name"
dpkg-deb -f "$deb" Depends | grep -q gstreamer1.0-plugins-good || fail "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "installed and packaged: ${#expected[@]} files checked"
