#!/usr/bin/env bash
# Installs what is missing, builds the Debug configuration with AddressSanitizer and
# UndefinedBehaviorSanitizer into build/debug and runs the whole test suite, then the Double
# Commander tests from a build without the sanitizers; then builds the fuzz targets with clang
# into build/fuzz and runs each for a short while.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON
cmake --build build/debug
(cd build/debug && ctest --output-on-failure -j2 "$@")
# Double Commander cannot load a library built with the sanitizers: its tests run from a build
# without them, which builds only what they start.
cmake -S . -B build/doublecmd -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/doublecmd --target doublecmd_test
(cd build/doublecmd && ctest -L doublecmd --output-on-failure)
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=ON -DQV_BUILD_TESTS=OFF \
  -DQV_BUILD_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build/fuzz
(cd build/fuzz && ctest --output-on-failure -j2)
