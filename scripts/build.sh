#!/bin/sh
# Configures (once) and builds one build folder: scripts/build.sh FOLDER [cmake options...]
set -e
dir=$1
shift
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
fi
cmake --build "$dir" -j "$(nproc)"
