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
desktop-file-validate "$root/usr/share/applications/kvirla.desktop"
for size in 32 256; do
    [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/kvirla.png" ]
done
"$root/usr/bin/kvirla-render" -o "$(mktemp -d)/p.png" Citrus plot

if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kvirla >/dev/null
    trap - EXIT
    if [ -e /usr/bin/kvirla-render ] || dpkg -s kvirla >/dev/null 2>&1; then
        echo "package: not removed cleanly"
        exit 1
    fi
fi
echo "package: installed, ran $version, removed"
