#!/usr/bin/env bash
# Sets up, builds and starts the client.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec build/tarvolt_desk "$@"
