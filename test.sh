#!/usr/bin/env bash
# Sets up, builds and runs every test suite. Each phase prints how long it
# took, so a change that slows the tests shows where.
set -euo pipefail
cd "$(dirname "$0")"
source tools/phase.sh
phase setup tools/setup-debian.sh
phase configure cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
phase build cmake --build build
phase tests ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
