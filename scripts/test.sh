#!/usr/bin/env bash
# Sets up, builds and runs every test, then fuzzes each fuzz target for FUZZ_SECONDS
# (default 10; scripts/fuzz.sh). Extra arguments go to CMake's configure step, e.g.
# scripts/test.sh -DMOZHOU_ASAN=ON (use another BUILD_DIR for that).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}

bash scripts/setup.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
(cd "$build_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 300)
# A short fuzzing round on every fuzz target (its own clang build in build-fuzz);
# FUZZ_SECONDS=0 leaves it out.
fuzz_seconds=${FUZZ_SECONDS:-10}
if [ "$fuzz_seconds" != 0 ]; then bash scripts/fuzz.sh "$fuzz_seconds"; fi
