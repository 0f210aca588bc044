#!/usr/bin/env bash
# Runs the libFuzzer targets (tests/fuzz/, built by the asan preset with clang 14).
#
#   tools/fuzz.sh regress              every corpus input once (the regression test CI runs)
#   tools/fuzz.sh run SECONDS [NAME..] fuzz each target (or the NAMEs) for SECONDS; new inputs go to
#                                      a scratch folder, a crash is kept in it and fails the run
#
# Targets: json, scene, scene-run, automation, prefs-open. Seeds: tests/fuzz/corpus/NAME (hand-made
# cases, every bad input once found among them) and the content folder's own files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
targets=(json scene scene-run automation prefs-open)
build=build/asan/tests/fuzz
mode="${1:-regress}"
shift || true

cmake --preset asan >/dev/null
cmake --build build/asan -j"$(nproc)" --target $(printf 'kinday-fuzz-%s ' "${targets[@]}") >/dev/null

# Seed folders beyond the target's own corpus.
seeds() {
  case "$1" in
    json) echo content/scenes content/prefabs content/config content/anim ;;
    scene) echo content/scenes tests/fixtures/scenes ;;
    scene-run) echo tests/fixtures/scenes ;;
    *) ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
case "$mode" in
  regress)
    for t in "${targets[@]}"; do
      echo "fuzz: $t: the corpus as a regression test"
      # shellcheck disable=SC2046
      "$build/kinday-fuzz-$t" -runs=0 tests/fuzz/corpus/"$t" $(seeds "$t") 2>&1 | grep -E "^#|ERROR|SUMMARY|Done" | tail -2
    done ;;
  run)
    seconds="${1:?tools/fuzz.sh run SECONDS [NAME...]}"
    shift
    [ $# -gt 0 ] && targets=("$@")
    scratch="$(mktemp -d -t kinday-fuzz-XXXXXX)"
    echo "fuzz: new inputs and any crash go to $scratch"
    for t in "${targets[@]}"; do
      mkdir -p "$scratch/$t"
      echo "fuzz: $t for $seconds s"
      # shellcheck disable=SC2046
      if ! "$build/kinday-fuzz-$t" "$scratch/$t" tests/fuzz/corpus/"$t" $(seeds "$t") -max_total_time="$seconds" \
             -max_len=65536 -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$scratch/$t-" -print_final_stats=1 \
             >"$scratch/$t.log" 2>&1; then
        tail -60 "$scratch/$t.log"
        echo "fuzz: $t failed; the input is $(ls "$scratch/$t"-* 2>/dev/null | head -1)"
        exit 1
      fi
      grep -E "stat::number_of_executed_units|stat::peak_rss_mb|cov:" "$scratch/$t.log" | tail -3
    done ;;
  *) echo "usage: tools/fuzz.sh regress | run SECONDS [NAME...]" >&2; exit 2 ;;
esac
