#!/bin/sh
# Builds the Debian package of a build folder into a temporary folder, looks in
# it for the files a desktop program installs, and runs what it holds: both
# programs' --version and a table of one filter, computed as the build computes
# it. The desktop entry must pass desktop-file-validate and the manual pages
# must render without a warning.
# Usage: test_package.sh CPACK BUILD_FOLDER VERSION
set -eu
cpack=$1
build=$(cd "$2" && pwd)
version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

"$cpack" -G DEB -B "$tmp" --config "$build/CPackConfig.cmake" > "$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; exit 1; }
deb=$tmp/ondrel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$tmp"; echo "FAIL: no $deb" >&2; exit 1; }

# The package's files.
dpkg-deb -c "$deb" | awk '{ print $NF }' > "$tmp/files"
for f in usr/bin/ondrel usr/bin/ondrel-batch usr/share/applications/ondrel.desktop \
         usr/share/icons/hicolor/scalable/apps/ondrel.svg usr/share/icons/hicolor/256x256/apps/ondrel.png \
         usr/share/man/man1/ondrel.1.gz usr/share/man/man1/ondrel-batch.1.gz \
         usr/share/doc/ondrel/README.md usr/share/doc/ondrel/copyright; do
    grep -qx "\./$f" "$tmp/files" || fail "$f is not in the package"
done

# Its control fields: dependencies found from the binaries, ngspice only suggested.
[ "$(dpkg-deb -f "$deb" Package)" = ondrel ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libmpfr6 libqt6widgets6 qt6-qpa-plugins; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
echo "$depends" | grep -q ngspice && fail "ngspice is a dependency: $depends"
[ "$(dpkg-deb -f "$deb" Suggests)" = ngspice ] || fail "Suggests: $(dpkg-deb -f "$deb" Suggests)"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/ondrel.desktop" || fail "desktop entry"
for page in ondrel ondrel-batch; do
    warnings=$(man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 > "$tmp/$page.txt") || fail "man $page"
    [ -z "$warnings" ] || fail "man $page: $warnings"
    grep -q "Ondrel $version" "$tmp/$page.txt" || fail "man $page carries no version"
done
file "$root/usr/share/icons/hicolor/256x256/apps/ondrel.png" | grep -q "PNG image data, 256 x 256" || fail "PNG icon"

# Both programs say one version, without a display for the windowed one.
batch_version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/ondrel-batch" --version) || fail "ondrel-batch --version"
window_version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/ondrel" --version) || fail "ondrel --version"
echo "$batch_version" | grep -Eqx "ondrel $version( \(git [0-9a-f]{7,}\))?" || fail "ondrel-batch --version: $batch_version"
[ "$window_version" = "$batch_version" ] || fail "ondrel --version: $window_version"

# A table of one filter: Butterworth 3 with Amax = 10·log10(2) dB, so epsilon = 1,
# E(s) = s³ + 2s² + 2s + 1 and the ladder's elements are g = 1, 2, 1; the packaged
# program writes what the build's does.
mkdir "$tmp/work" "$tmp/work-build"
printf '1 filtros\r\n n        Amax/min px/y fx/y\r\n 3    3.0102999566    3\r\n     10.0000000000    3\r\n' \
    > "$tmp/spec.txt"
(cd "$tmp/work" && "$root/usr/bin/ondrel-batch" "$tmp/spec.txt" table.txt > out.txt) || fail "packaged table: status $?"
grep -q "^Cálculo completo$" "$tmp/work/out.txt" || fail "packaged table: $(cat "$tmp/work/out.txt")"
grep -q "^| 3| 1.00000| 2.00000| 2.00000| 1.00000|" "$tmp/work/table.txt" || fail "E(s) of Butterworth 3"
grep -A1 "^| 3| 1.00000|        | 2.00000|        |" "$tmp/work/table.txt" |
    grep -q "^|  | 1.00000| 1.00000|        | 1.00000|" || fail "ladder of Butterworth 3"
(cd "$tmp/work-build" && "$build/src/ondrel-batch" "$tmp/spec.txt" table.txt > out.txt) || fail "built table"
cmp -s "$tmp/work/table.txt" "$tmp/work-build/table.txt" || fail "the packaged program writes another table"

[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb"): $(wc -l < "$tmp/files") entries, $batch_version"
