#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads there:
# the executables, the menu entry, the icons, the metainfo and the guide, with
# the freedesktop validators.
# usage: check_install.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
prefix=$2/prefix
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null

id=com.quorvaline.QuorvalineLite
fail=0
need() {
    if [ ! -f "$prefix/$1" ]; then
        echo "missing: $1"
        fail=1
    fi
}
need bin/QuorvalineLt
need bin/srtdump
need share/applications/$id.desktop
need share/metainfo/$id.metainfo.xml
need share/icons/hicolor/scalable/apps/$id.svg
need share/quorvaline-lite/guide/index.html
need share/quorvaline-lite/guide/guide.css
# Every picture the guide shows lies beside it.
for picture in $(grep -o 'img src="[^"]*"' "$(dirname "$0")/../../docs/guide/index.html" | cut -d'"' -f2); do
    need "share/quorvaline-lite/guide/$picture"
done
# The mark that keeps an installed copy's settings in the user's folder; the
# build tree, whose copy keeps them beside itself, has none.
need share/quorvaline-lite/installed-copy
[ ! -e "$build/share/quorvaline-lite/installed-copy" ] || { echo "the build tree holds the installed mark"; fail=1; }
for size in 16 32 48 64 128 256; do
    png=share/icons/hicolor/${size}x${size}/apps/$id.png
    need "$png"
    if [ -f "$prefix/$png" ]; then
        # The PNG header holds width and height as big-endian words at bytes 16 and 20.
        dims=$(od -An -tu1 -j16 -N8 "$prefix/$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
        if [ "$dims" != "${size}x${size}" ]; then
            echo "$png is $dims"
            fail=1
        fi
    fi
done
[ -x "$prefix/bin/QuorvalineLt" ] || { echo "QuorvalineLt is not executable"; fail=1; }

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail=1
grep -qx 'MimeType=application/x-subrip;text/vtt;text/x-ssa;text/x-microdvd;' "$desktop" \
    || { echo "not every subtitle MimeType"; fail=1; }
grep -qx 'Exec=QuorvalineLt %f' "$desktop" || { echo "Exec takes no file"; fail=1; }
grep -qx "Icon=$id" "$desktop" || { echo "icon name differs"; fail=1; }

appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail=1
for type in application/x-subrip text/vtt text/x-ssa text/x-microdvd; do
    grep -q "<mediatype>$type</mediatype>" "$prefix/share/metainfo/$id.metainfo.xml" \
        || { echo "the metainfo does not provide $type"; fail=1; }
done
# The guide links only files that are installed with it.
guide=$prefix/share/quorvaline-lite/guide
for ref in $(grep -o '\(src\|href\)="[^"#:]*"' "$guide/index.html" | sed 's/^[a-z]*="//;s/"$//'); do
    [ -f "$guide/$ref" ] || { echo "the guide links a missing $ref"; fail=1; }
done

# The guide says which version it describes: the one it is installed with.
version=$("$prefix/bin/srtdump" --version | head -1 | grep -o '[0-9][0-9.]*[0-9]' | head -1)
grep -q "Quorvaline Lite $version:" "$guide/index.html" \
    || { echo "the guide does not name version $version"; fail=1; }

"$prefix/bin/srtdump" --version | head -1
exit $fail
