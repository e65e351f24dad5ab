#!/usr/bin/env bash
# Installs what the build needs, builds, and runs every test twice: a normal build and one under the
# address and undefined-behaviour sanitizers (with the test menu's cheats built in, as a build made for
# testing); the network clock's tests also run under the thread sanitizer.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
jobs=$(nproc)
# About half a gigabyte per compiler: no more jobs than memory allows.
mem_jobs=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 700000 ))
[ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
[ "$jobs" -lt 1 ] && jobs=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMBURY_WERROR=ON -DPLUMBURY_COMPILE_JOBS="$jobs" >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLUMBURY_SANITIZE=ON -DPLUMBURY_TEST_CHEATS=ON -DPLUMBURY_WERROR=ON -DPLUMBURY_BENCH=OFF -DPLUMBURY_COMPILE_JOBS="$jobs" >/dev/null
cmake --build build-asan -j "$jobs"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLUMBURY_BENCH=OFF -DPLUMBURY_WINDOW=OFF -DPLUMBURY_COMPILE_JOBS="$jobs" \
      -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build build-tsan -j "$jobs" --target platform_tests
echo "== tests"
ctest --test-dir build -j "$jobs" --output-on-failure
echo "== tests under address and undefined-behaviour sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan -j "$jobs" --output-on-failure
echo "== clock tests under the thread sanitizer"
TSAN_OPTIONS=halt_on_error=1 ./build-tsan/platform_tests --gtest_filter='*NetClock*:*Daytime*' --gtest_brief=1
