#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh

# GS_BUILD_DIR: the build folder (build); GS_CMAKE_ARGS: further CMake
# options for it, such as -DGS_SANITIZE=ON.
build_dir=${GS_BUILD_DIR:-build}
read -r -a cmake_args <<< "${GS_CMAKE_ARGS:-}"
# ccache hits across clones in other folders
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

[ -z "${DISPLAY:-}" ] && export QT_QPA_PLATFORM=offscreen
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)" "$@"
