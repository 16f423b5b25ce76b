#!/usr/bin/env bash
# Sets up, builds, starts the local demo server and then the client against it. Closing the
# client stops the server. Set TARVOLT_NO_DEMO_SERVER=1 to use the server named in assets/.env
# without starting the demo one.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
if [[ -z "${TARVOLT_NO_DEMO_SERVER:-}" ]]; then
  build/wms_fake_server --env build/data/app_assets/.env &
  server=$!
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
fi
build/tarvolt_desk "$@"
