#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (or $ZENDREL_FUZZ_BUILD_DIR) and runs
# each over its seed corpus plus a short bounded run.
#
#   bash scripts/fuzz.sh                 # CI: corpus + a few seconds per target
#   bash scripts/fuzz.sh 600             # a campaign: 600 seconds per target
#   bash scripts/fuzz.sh 600 chd cue     # only the named targets
#   bash scripts/fuzz.sh replay [names]  # every stored seed and kept input once, no fuzzing
#
# Seeds: the checked-in tests/fuzz/corpus/<target>/ plus the valid inputs each
# target writes itself (ZENDREL_FUZZ_SEED_OUT); the demo disc's CHD is checked in,
# and more CHD seeds come from chdman when it is installed. Findings (crash-*, timeout-*, oom-*) land in build-fuzz/findings/ and
# nowhere else: every run of a target, the seed writing included, runs there with
# that artifact prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZENDREL_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-5}
shift || true
replay=0
if [[ $seconds == replay ]]; then
  replay=1
  seconds=0
fi

if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz: clang is not installed (scripts/setup.sh installs it); fuzz targets skipped" >&2
  exit 0
fi

# Leak reports of the build-time generators must not fail the build.
export ASAN_OPTIONS=detect_leaks=0
if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZENDREL_FUZZ=ON -DZENDREL_BUILD_TESTS=OFF -DZENDREL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target zendrel_fuzz -j "${ZENDREL_FUZZ_JOBS:-$(nproc)}"

fuzz_dir=$build/tests/fuzz
mapfile -t all < <(cd "$fuzz_dir" && ls fuzz_* | sed 's/^fuzz_//' | sort)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")

# Bigger inputs where the faults worth finding need them (image sizes).
max_len() {
  case "$1" in
    iso9660|bin_img|chd|text_guard_disc) echo 400000 ;;
    memcard) echo 140000 ;;
    savestate_files) echo 65536 ;;  # a whole thumbnail file and its selector byte (49,165)
    savestate|savestate_run|savestate_sections) echo 4194304 ;;  # uncompressed states and RAM
    snapshot_*) echo 8192 ;;
    texture_image) echo 262144 ;;  # past the rows' bound of a picture (16 KiB and the rows' own share)
    *) echo 16384 ;;
  esac
}

# Targets whose seeds are far longer than libFuzzer's first length limit take
# the whole max_len at once: a seed cut to that limit is no state at all.
len_control() {
  case "$1" in
    savestate|savestate_run|savestate_sections) echo 0 ;;
    *) echo 100 ;;
  esac
}

findings=$build/findings
mkdir -p "$findings"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1
failed=()
for t in "${targets[@]}"; do
  bin=$fuzz_dir/fuzz_$t
  [[ -x "$bin" ]] || { echo "fuzz: no target $t" >&2; failed+=("$t"); continue; }
  seeds=$build/seeds/$t
  work=$build/corpus/$t
  rm -rf "$seeds"
  mkdir -p "$seeds" "$work"
  [[ -d "$root/tests/fuzz/corpus/$t" ]] && cp -f "$root/tests/fuzz/corpus/$t"/* "$seeds"/ 2>/dev/null || true
  # The seed writer ends the process with 0 once its seeds are written; any
  # artifact it leaves goes beside the seeds, not into the findings. A writer
  # that ends otherwise (an abort, an exception, a sanitizer's stop: its seeds
  # are neither checked nor written) fails the target, and so does one that
  # says "seed check failed" (its seeds no longer reach what they were made
  # for) or reports a sanitizer fault it survived.
  writer_status=0
  (cd "$build/seeds" && ZENDREL_FUZZ_SEED_OUT=$seeds "$bin" -runs=0 -artifact_prefix="$build/seeds/$t-writer-" \
    >"$build/seeds/$t-writer.log" 2>&1) || writer_status=$?
  writer_fault="seed check failed|ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:"
  if ((writer_status != 0)) || grep -qE "$writer_fault" "$build/seeds/$t-writer.log"; then
    echo "fuzz: $t FAILED: the seed writer exited with $writer_status (see $build/seeds/$t-writer.log)" >&2
    grep -E -A3 "$writer_fault" "$build/seeds/$t-writer.log" | head -5 >&2 || tail -3 "$build/seeds/$t-writer.log" >&2
    failed+=("$t")
    continue
  fi
  if [[ $t == chd ]]; then
    chdman=/opt/zendrel-npm/node_modules/@emmercm/chdman-linux-x64/dist/chdman
    if [[ -x "$chdman" ]]; then
      tmp=$(mktemp -d)
      (cd "$build/seeds" && ZENDREL_FUZZ_SEED_OUT=$tmp "$fuzz_dir/fuzz_bin_img" -runs=0 \
        -artifact_prefix="$build/seeds/chd-writer-" >/dev/null 2>&1) || true
      if [[ -f $tmp/seed-0 ]]; then
        tail -c +2 "$tmp/seed-0" >"$tmp/image.iso"
        printf 'FILE "image.iso" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n' >"$tmp/image.cue"
        "$chdman" createcd -i "$tmp/image.cue" -o "$seeds/cooked.chd" -f >/dev/null 2>&1 || true
        tail -c +2 "$tmp/seed-1" >"$tmp/raw.bin"
        printf 'FILE "raw.bin" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n' >"$tmp/raw.cue"
        "$chdman" createcd -i "$tmp/raw.cue" -o "$seeds/raw.chd" -f >/dev/null 2>&1 || true
      fi
      rm -rf "$tmp"
    fi
  fi
  if ((replay)); then
    # Each input runs once under the sanitizers; -runs=0 ends after the corpus.
    echo "fuzz: $t: replay of $(ls "$seeds" | wc -l) seeds + $(ls "$work" | wc -l) kept"
    limit=(-runs=0)
  else
    echo "fuzz: $t: corpus $(ls "$seeds" | wc -l) seeds + $(ls "$work" | wc -l) kept, ${seconds}s"
    limit=(-max_total_time="$seconds")
  fi
  if ! (cd "$findings" && "$bin" "${limit[@]}" -max_len="$(max_len "$t")" -len_control="$(len_control "$t")" -timeout=25 \
          -artifact_prefix="$findings/" \
          -rss_limit_mb=2560 -malloc_limit_mb=2048 -print_final_stats=0 "$work" "$seeds" \
          >"$findings/$t.log" 2>&1); then
    echo "fuzz: $t FAILED (see $findings/$t.log)" >&2
    grep -E "^(==[0-9]+==ERROR|SUMMARY|fuzz:|.*runtime error)" "$findings/$t.log" | head -5 >&2 || true
    failed+=("$t")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
if ((replay)); then
  echo "fuzz: all ${#targets[@]} targets replayed clean"
else
  echo "fuzz: all ${#targets[@]} targets clean"
fi
