#!/usr/bin/env bash
# Runs the CTest suite inside a private D-Bus session with a throw-away unlocked keyring, so the
# secret-store tests talk to a real Secret Service and never to the user's own keyring.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${TARVOLT_TEST_SESSION:-}" ]]; then
  export TARVOLT_TEST_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
if command -v gnome-keyring-daemon >/dev/null; then
  eval "$(printf 'throwaway-%s' "$RANDOM$RANDOM" | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
  export GNOME_KEYRING_CONTROL
fi
cd build
ctest --output-on-failure --parallel "$(nproc)" "$@"
