#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch folder and starts the
# unpacked program once under Xvfb with openbox, a subtitle file on its command
# line: the window must come up with its icon, F1 must hand the packaged guide to
# the desktop's launcher, and the file must be the one the settings record when
# the program is closed.
# usage: check_package.sh BUILD_DIR SCRATCH_DIR VERSION  (under xvfb-run)
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$2
version=$3
rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" > "$scratch/cpack.log" \
    || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/package/quorvaline-lite_*.deb)
echo "package: $(basename "$deb")"

fail=0
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Found from the linked libraries, not written by hand.
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libicu72 libc6 qt6-qpa-plugins; do
    [[ "$depends" == *"$lib"* ]] || { echo "Depends lacks $lib"; fail=1; }
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "package version differs from $version"; fail=1; }

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/QuorvalineLt usr/bin/srtdump \
         usr/share/applications/com.quorvaline.QuorvalineLite.desktop \
         usr/share/metainfo/com.quorvaline.QuorvalineLite.metainfo.xml \
         usr/share/icons/hicolor/48x48/apps/com.quorvaline.QuorvalineLite.png \
         usr/share/quorvaline-lite/guide/index.html; do
    [ -f "$root/$f" ] || { echo "the package lacks /$f"; fail=1; }
done

# One start of the unpacked program, with a file as "Open with" passes it.
srt="$scratch/From the command line.srt"
printf '1\r\n00:00:01,000 --> 00:00:03,000\r\nHello\r\n' > "$srt"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$scratch/launcher"
chmod 700 "$XDG_RUNTIME_DIR"
# The desktop's launcher, which Help hands the guide to, writes down what it was given.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s/opened"\n' "$scratch" > "$scratch/launcher/xdg-open"
chmod +x "$scratch/launcher/xdg-open"
export PATH=$scratch/launcher:$PATH
# Qt picks xdg-open when no known desktop is named.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
wm= program=
cleanup() {
    # What was on the screen, for whoever reads a failure.
    [ "$fail" = 0 ] || import -window root "$scratch/screen.png" 2> /dev/null || true
    kill "$program" 2> /dev/null || true
    kill "$wm" 2> /dev/null || true
}
trap cleanup EXIT

# The window manager first: without it no window can be activated to take keys.
# Right after xvfb-run starts, openbox at times cannot open the display yet; it
# is started again until it holds the screen.
for _ in $(seq 1 120); do
    if [ -z "$wm" ] || ! kill -0 "$wm" 2> /dev/null; then
        openbox >> "$scratch/openbox.log" 2>&1 &
        wm=$!
    fi
    wm_check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null || true)
    [[ "$wm_check" == *"window id"* ]] && break
    sleep 0.5
done
[[ "$wm_check" == *"window id"* ]] || { echo "no window manager:"; cat "$scratch/openbox.log"; exit 1; }
"$root/usr/bin/QuorvalineLt" "$srt" extra > "$scratch/program.log" 2>&1 &
program=$!

window=
for _ in $(seq 1 120); do
    window=$(xdotool search --name '^Quorvaline Lite 2013$' 2> /dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { echo "no main window"; cat "$scratch/program.log"; exit 1; }
icon=$(xprop -id "$window" _NET_WM_ICON)
[[ "$icon" == *"Icon ("* ]] || { echo "the window has no icon"; fail=1; }

# F1 once the hand-over from the splash has ended: the guide that came with the package.
for _ in $(seq 1 60); do
    [ -s "$scratch/opened" ] && break
    xdotool windowactivate --sync "$window" key F1 2>> "$scratch/xdotool.log" || true
    sleep 1
done
guide="file://$root/usr/share/quorvaline-lite/guide/index.html"
[ "$(head -1 "$scratch/opened" 2> /dev/null)" = "$guide" ] \
    || { echo "Help opened \"$(cat "$scratch/opened" 2> /dev/null)\", not $guide"; fail=1; }

# Exit through the File menu's key.
for _ in $(seq 1 60); do
    kill -0 "$program" 2> /dev/null || break
    xdotool windowactivate --sync "$window" key shift+e 2>> "$scratch/xdotool.log" || true
    sleep 1
done
if kill -0 "$program" 2> /dev/null; then
    echo "the program did not close"
    fail=1
    exit 1
fi
wait "$program" || { echo "the program failed"; cat "$scratch/program.log"; fail=1; }
grep -q 'ignoring "extra"' "$scratch/program.log" || { echo "no note for the extra argument"; fail=1; }

# An installed copy keeps its settings in the user's folder, never beside itself,
# even where that folder could be written.
ini="$XDG_CONFIG_HOME/Quorvaline Lite/QuorvalineLt.ini"
[ -z "$(find "$root" -name QuorvalineLt.ini -print -quit)" ] \
    || { echo "settings written beside the installed program"; fail=1; }
[ -f "$ini" ] || { echo "no settings file in the user's folder"; exit 1; }
echo "settings: ${ini#$scratch/}"
grep -q "^Name=$srt" "$ini" || { echo "the file was not recorded:"; cat "$ini"; fail=1; }
exit $fail
