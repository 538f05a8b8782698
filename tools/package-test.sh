#!/usr/bin/env bash
# Builds the Debian package from a finished build, installs it, runs the
# installed kvirla-render, checks the menu entry and removes the package.
# As root it uses the machine's own apt-get; otherwise it unpacks the package
# into a scratch folder instead.
set -euo pipefail
build=${1:?usage: package-test.sh BUILD_DIR}
cd "$build"
rm -f kvirla_*.deb
cpack -G DEB >/dev/null
deb=$(ls "$PWD"/kvirla_*.deb)
echo "package: built $(basename "$deb")"

# Debian's own checks: no error and no warning. (Info-level tags stay: the
# build's hardening flags and the compiler's .comment section are the
# toolchain's defaults.)
findings=$(lintian --no-tag-display-limit "$deb" 2>&1 | grep -E '^[EW]: ' || true)
if [ -n "$findings" ]; then
    echo "package: lintian finds:"
    echo "$findings"
    exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
    trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kvirla >/dev/null' EXIT
    root=""
else
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root"
fi

version=$("$root/usr/bin/kvirla-render" --version)
[ "$version" = "kvirla-render 1.0.0" ] || { echo "package: unexpected version '$version'"; exit 1; }
id=org.example.Kvirla
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null
for size in 16 24 32 48 64 128 256 512; do
    [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ]
done
for page in kvirla kvirla-render; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q '^\.SH'
done
shots=$(mktemp -d)
"$root/usr/bin/kvirla-render" -o "$shots/p.png" --screenshot "$shots/s.png" Citrus plot
[ -s "$shots/p.png" ] && [ -s "$shots/s.png" ] || { echo "package: no picture or screenshot"; exit 1; }
# A contact sheet's text is drawn by a module the installed tool finds.
"$root/usr/bin/kvirla-render" --quiet --discover 2 --found "$shots/f.txt" --sheet "$shots/sheet.png"
[ -s "$shots/sheet.png" ] || { echo "package: no contact sheet"; exit 1; }
rm -rf "$shots"

if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kvirla >/dev/null
    trap - EXIT
    if [ -e /usr/bin/kvirla-render ] || dpkg -s kvirla >/dev/null 2>&1; then
        echo "package: not removed cleanly"
        exit 1
    fi
fi
echo "package: installed, ran $version, removed"
