#!/bin/sh
# Starts the program under a virtual X server, opens the main window and the
# window "Especificações", types tables of forty and twelve filters, computes
# them and plots the second, and writes PNG screenshots into the folder given: scripts/screenshot.sh FOLDER
# The program runs in a scratch folder, so it starts from the default parameters.
set -e
[ $# -eq 1 ] || { echo "usage: scripts/screenshot.sh FOLDER" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$root"
./scripts/install-deps.sh
# xdotool drives the menu and the fields as a user would.
if [ "$(dpkg-query -W -f='${Status}' xdotool 2>/dev/null || true)" != "install ok installed" ]; then
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xdotool
    else
        echo "Missing Debian package. Run as root:" >&2
        echo "  apt-get install -y --no-install-recommends xdotool" >&2
        exit 1
    fi
fi
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo

work=$(mktemp -d)
XPID=""
APID=""
cleanup() {
    [ -n "$APID" ] && kill "$APID" 2>/dev/null || true
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
XPID=$!
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY

# The id of the visible window whose title matches the pattern $1.
window_id() {
    tries=0
    until id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ]; do
        tries=$((tries + 1))
        [ $tries -le 100 ] || { echo "no window \"$1\"" >&2; return 1; }
        sleep 0.1
    done
    echo "$id"
}

(cd "$work" && exec "$root/build/src/ondrel") &
APID=$!
main=$(window_id '^Ondrel$')
xdotool windowmove --sync "$main" 578 40
sleep 0.5
import -window "$main" "$out/main-window.png"

# The commands by their shortcuts, as a user at the keyboard gives them.
command() {
    xdotool windowfocus --sync "$main"
    xdotool key "$1"
}

# "Especificar tabela a gerar".
command ctrl+e
spec=$(window_id '^Especifica')
xdotool windowmove --sync "$spec" 4 40
# A table of $1 filters of orders 1 to $1, initialised and verified, from the
# keyboard once the count field has the focus: "Inicializar tabela" follows it
# and the verification button comes nine fields later.
specify() {
    xdotool windowfocus --sync "$spec"
    sleep 0.3
    xdotool mousemove --window "$spec" 195 21 click 1
    xdotool key ctrl+a type "$1"
    xdotool key Tab space
    xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab space
    sleep 0.5
}
# The table of "Inicializar tabela" with 40 filters takes some seconds: the
# main window shows the filter in work, its width and "Parar" while it computes;
# Esc stops it at the next safe point.
specify 40
import -window "$spec" "$out/specification-window.png"
command F9
sleep 6
import -window root "$work/screen.png"
convert "$work/screen.png" -crop 1280x560+0+0 -trim +repage "$out/computing.png"
command Escape
sleep 1
specify 12
command F9
# "Gráfico dos módulos" waits, disabled, until the table is computed.
graph=""
tries=0
until graph=$(xdotool search --onlyvisible --name '^Módulo$' 2>/dev/null | head -n 1) && [ -n "$graph" ]; do
    tries=$((tries + 1))
    [ $tries -le 240 ] || { echo "the table was not computed" >&2; exit 1; }
    command ctrl+2
    sleep 0.5
done
import -window "$main" "$out/computation.png"
sleep 0.5
import -window "$graph" "$out/magnitude.png"
xdotool windowmove --sync "$graph" 4 520
# "Gráfico de polos e zeros".
command ctrl+5
poles=$(window_id '^Pólos e Zeros$')
sleep 0.5
import -window "$poles" "$out/poles-zeros.png"
echo "Screenshots written to $out"
