# Sourced by scripts/sanitize.sh and scripts/tsan.sh: configures a sanitizer
# build folder once.
#   configure_sanitized <build folder> <compile flags> <link flags>
# Line tables only for debug information (-g1: reports keep files and lines,
# and the build stays small), kept inside the executables where the sanitizers'
# symbolizer reads them (no .dwo files); no benchmarks. The plain build is the one held
# free of warnings (-Werror); the sanitizers' instrumentation makes the
# compiler warn of what it cannot follow (fences under ThreadSanitizer, object
# sizes under the address checks), so here a warning is printed and does not
# stop the build.
configure_sanitized() {
  local build=$1 flags=$2 link_flags=$3
  [[ -f "$build/build.ninja" ]] && return 0
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DZENDREL_BUILD_BENCH=OFF \
    -DZENDREL_SPLIT_DEBUG=OFF \
    -DZENDREL_WERROR=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$link_flags"
}
