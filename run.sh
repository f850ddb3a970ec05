#!/bin/sh
# Installs what is missing, builds, and starts the windowed program.
set -e
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
    echo "No display: start build/src/ondrel on a desktop, or under Xvfb (scripts/screenshot.sh)." >&2
    exit 1
fi
exec ./build/src/ondrel "$@"
