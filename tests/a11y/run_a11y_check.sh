#!/usr/bin/env bash
# Runs the client's tour (quillon-a11ytour) as a screen reader sees it: on a display of its
# own (Xvfb), on a private D-Bus session with the accessibility bus, with Qt's bridge on and
# walker.py reading the whole accessible tree while each page, sheet and dialog opens and
# closes. Fails when the tour fails or the client crashes; exits 77 (skipped) only where the
# tools are not installed (scripts/install-deps installs them).
#   run_a11y_check.sh TOUR_PROGRAM
set -uo pipefail
TOUR="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
PYTHON=/usr/bin/python3

skip() { echo "SKIP: $1"; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
"$PYTHON" -c "import pyatspi" 2>/dev/null || skip "python3-pyatspi is not installed"

if [ -z "${QUILLON_A11Y_INSIDE:-}" ]; then
  export QUILLON_A11Y_INSIDE=1
  # The accessibility bus puts its socket in the runtime folder, named by a display the
  # bus daemon does not know yet: walks run side by side need a folder each.
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
  dbus-run-session -- "$0" "$@"
  status=$?
  rm -rf "$XDG_RUNTIME_DIR"
  exit "$status"
fi

# QUILLON_A11Y_WORK keeps the walker's log and the display's in a folder of the caller's.
WORK="${QUILLON_A11Y_WORK:-$(mktemp -d)}"
mkdir -p "$WORK"
rm -f "$WORK/ready" "$WORK/walks" "$WORK/display"
cleanup() {
  [ -n "${WALKER:-}" ] && kill "$WALKER" 2>/dev/null
  [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null
  [ -n "${QUILLON_A11Y_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

# A display of its own. Xvfb picks the first free number itself and writes it once it
# takes connections, so walks run side by side never share or kill one another's display.
unset DISPLAY
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  kill -0 "$XVFB" 2>/dev/null || break
  sleep 0.1
done
if [ -s "$WORK/display" ] && kill -0 "$XVFB" 2>/dev/null; then
  export DISPLAY=":$(head -n1 "$WORK/display" | tr -dc 0-9)"
else
  XVFB=""
fi
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no display could be started"; cat "$WORK/xvfb.log"; exit 1; }

export QUILLON_A11Y_WALKS="$WORK/walks"
"$PYTHON" "$HERE/walker.py" Quillon "$WORK/ready" "$QUILLON_A11Y_WALKS" 200 >"$WORK/walker.log" 2>&1 &
WALKER=$!
for _ in $(seq 100); do [ -e "$WORK/ready" ] && break; sleep 0.1; done
[ -e "$WORK/ready" ] || { echo "FAIL: the walker did not start"; cat "$WORK/walker.log"; exit 1; }

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
export QT_LOGGING_RULES="quillon.*.debug=false"
"$TOUR" "${@:2}"
status=$?

# The walker ends by itself once the client's tree is gone; one that never saw it is stopped.
for _ in $(seq 50); do kill -0 "$WALKER" 2>/dev/null || break; sleep 0.1; done
kill "$WALKER" 2>/dev/null
wait "$WALKER"
walked=$?
WALKER=""
cat "$WORK/walker.log"
if [ "$status" -ne 0 ]; then
  echo "FAIL: the tour ended with status $status (a crash under the walker ends it with 128 + signal)"
  exit 1
fi
if [ "$walked" -ne 0 ]; then
  echo "FAIL: the walker never saw the client's accessible tree"
  exit 1
fi
echo "PASS: the client's pages, sheets and dialogs were read as they opened and closed"
