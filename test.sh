#!/usr/bin/env bash
# Sets up, builds, checks formatting and QML lint, and runs every test through CTest; exits
# non-zero on any failure (a compiler warning fails the build).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/lint.sh
exec scripts/run-tests.sh "$@"
