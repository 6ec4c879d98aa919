#!/usr/bin/env bash
# Builds the tests a second time with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ (or $ZENDREL_ASAN_BUILD_DIR) and runs them all. Any sanitizer
# report ends its test with a failure, so the run fails. Extra arguments go to ctest.
# Each test program links the whole system, and the sanitizers' metadata makes it
# several times larger, so the build keeps only line tables for debug information
# (-g1: stack traces keep files and lines) and packs the relative relocations:
# that halves the disk the build needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZENDREL_ASAN_BUILD_DIR:-$root/build-asan}
bash "$root/scripts/setup.sh"
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
link_flags="-fsanitize=address,undefined -Wl,-z,pack-relative-relocs"
source "$root/scripts/sanitizer_configure.sh"
configure_sanitized "$build" "$flags" "$link_flags"
cmake --build "$build" -j "$(nproc)"

source "$root/scripts/test_display.sh" 131 170
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0}

# The software GL hides framebuffer fetch here: with the programs that read the
# pixel below compiled, the leak check's walk of the threads read a bogus
# dynamic-TLS range of a GL driver thread and crashed at the exit of GL test
# programs whose tests had passed (the sanitizer runtime with this C library;
# no leak). The tests then run the path of drivers without it; the plain suite
# (scripts/test.sh) runs both paths.
export MESA_EXTENSION_OVERRIDE="${MESA_EXTENSION_OVERRIDE:+$MESA_EXTENSION_OVERRIDE }-GL_EXT_shader_framebuffer_fetch"
ctest --test-dir "$build" --output-on-failure --timeout 1200 -j "$(nproc)" "$@"
