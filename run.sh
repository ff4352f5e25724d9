#!/usr/bin/env bash
# Installs what is missing, builds, stages the program folder and starts glossmith.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh

build_dir=${GS_BUILD_DIR:-build}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target glossmith

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Start glossmith on a virtual display with:"
  echo "  xvfb-run -a ./run.sh"
  exit 1
fi
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
exec "$build_dir/bin/glossmith"
