#!/bin/sh
# Installs the Debian packages that building and testing need, only those missing.
# As root it runs apt-get; otherwise it prints the exact command to run.
set -e
PACKAGES="build-essential cmake ninja-build qt6-base-dev qt6-svg-dev qt6-translations-l10n libgtest-dev libbenchmark-dev libboost-dev libmpfr-dev libgmp-dev ngspice clang-14 libclang-rt-14-dev xvfb xauth x11-utils imagemagick fonts-dejavu-core libxml2-utils dpkg-dev file man-db desktop-file-utils librsvg2-bin"
missing=""
for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends $missing
else
    echo "Missing Debian packages. Run as root:"
    echo "  apt-get update && apt-get install -y --no-install-recommends$missing"
    exit 1
fi
