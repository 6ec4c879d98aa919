# Writes build_hash.h: the build hash and the identity hash, each 64 lower-case
# hexadecimal digits derived from the source revision. Run at every build; the
# header is only rewritten when its text changes.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -P build_hash.cmake
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse HEAD
  OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0 OR revision STREQUAL "")
  set(revision "unknown-revision")
endif()
string(SHA256 build_hash "zendrel build ${revision}")
string(SHA256 identity_hash "zendrel identity ${revision}")
set(text "// Generated at build time from the source revision.\n#pragma once\n#define ZENDREL_BUILD_HASH \"${build_hash}\"\n#define ZENDREL_IDENTITY_HASH \"${identity_hash}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
