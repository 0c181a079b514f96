#!/usr/bin/env bash
# Builds the request fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs it for a bounded time from
# the seed corpus in content/fuzz/corpus. New inputs go to a scratch corpus in
# the build directory, so the seeds in the tree stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${LEXIVANE_FUZZ_SECONDS:-60}

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DLEXIVANE_FUZZ=ON -DLEXIVANE_BUILD_TESTS=OFF -DLEXIVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz --target origin_handler_fuzzer -j "$(nproc)"

corpus=build/fuzz/origin_handler_corpus
mkdir -p "$corpus"
build/fuzz/content/fuzz/origin_handler_fuzzer -max_total_time="$seconds" -max_len=512 \
  -print_final_stats=1 "$corpus" content/fuzz/corpus
