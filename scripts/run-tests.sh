#!/usr/bin/env bash
# Runs the CTest suite inside a private D-Bus session with a throw-away unlocked keyring, so the
# secret-store tests talk to a real Secret Service and never to the user's own keyring.
# With "--run <program> [arguments]" it runs that program in the same session instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${TARVOLT_TEST_SESSION:-}" ]]; then
  export TARVOLT_TEST_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
# What this script started is stopped here, whatever ends it: the keyring daemon (a daemon left to
# notice the end of its D-Bus session outlives a short one), then the wine server, then the data.
keyring_pid=
wine_started=
cleanup() {
  if [[ -n "$keyring_pid" ]]; then
    kill "$keyring_pid" 2>/dev/null || true
    wait "$keyring_pid" 2>/dev/null || true
  fi
  if [[ -n "$wine_started" ]]; then "$WINESERVER" -k 2>/dev/null || true; fi
  rm -rf "$XDG_DATA_HOME"
}
trap cleanup EXIT
if command -v gnome-keyring-daemon >/dev/null; then
  # In the foreground, as a child of this script, so that its process id is known. It prints its
  # settings, then closes its output once it is ready: reading to the end waits for that.
  keyring_out="$XDG_DATA_HOME/keyring.out"
  mkfifo "$keyring_out"
  printf 'throwaway-%s' "$RANDOM$RANDOM" |
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$keyring_out" 2>/dev/null &
  keyring_pid=$!
  eval "$(timeout 30 cat "$keyring_out")" || true
  rm -f "$keyring_out"
  export GNOME_KEYRING_CONTROL
fi
# "--run <program> [arguments]" runs that program in the session instead of the suite (the
# start-up benchmark starts the program, which reads the keyring).
if [[ "${1:-}" == "--run" ]]; then
  shift
  "$@"
  exit $?
fi
# The Windows-only host code is tested under wine (build/wine.env names it): its prefix is made
# once in the build tree, with no graphics driver. The wine server and the prefix's own
# processes are started here and stopped at the end: started by a test, they would keep CTest's
# output pipes open and CTest would wait for them.
if [[ -f build/wine.env ]]; then
  # shellcheck source=/dev/null
  source build/wine.env
  # No desktop menu entries or file associations from the prefix.
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
  if [[ ! -f "$WINEPREFIX/.initialised" ]]; then
    "$WINE" wineboot -i </dev/null >/dev/null 2>&1
    "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    "$WINESERVER" -w
    touch "$WINEPREFIX/.initialised"
  fi
  wine_started=1
  "$WINESERVER" -p </dev/null >/dev/null 2>&1
  "$WINE" wineboot </dev/null >/dev/null 2>&1
fi
cd build
# One test per core, or as many as CMAKE_BUILD_PARALLEL_LEVEL allows the build: the cap a shared
# or small machine sets for ./test.sh holds for the tests too.
ctest --output-on-failure --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "$@"
