# zendrel_translation_set(<target> MANIFEST <file> OUTPUT <stem> [BIOS_PREFIX <prefix>])
# zendrel_translation_set(<target> SOURCES <file>... [DESCRIBED <file>...] [DEPENDS <file>...] OUTPUT <stem>)
# Generates the dispatch tables of one translation set from its manifest, or
# of a game set from its translated files (with the call sites they make and
# the described words of the game's text; DEPENDS names the files those
# include, whose constants name call targets), at build time and adds them to
# <target>.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZENDREL_GEN_DISPATCH ${CMAKE_CURRENT_LIST_DIR}/gen_dispatch.py)

function(zendrel_translation_set target)
  cmake_parse_arguments(G "" "MANIFEST;OUTPUT;BIOS_PREFIX" "SOURCES;DESCRIBED;DEPENDS" ${ARGN})
  if((NOT G_MANIFEST AND NOT G_SOURCES) OR NOT G_OUTPUT)
    message(FATAL_ERROR "zendrel_translation_set(${target}): MANIFEST or SOURCES, and OUTPUT, are required")
  endif()
  if(G_SOURCES)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${G_OUTPUT})
    add_custom_command(
      OUTPUT ${out}.cpp ${out}.h
      COMMAND Python3::Interpreter ${ZENDREL_GEN_DISPATCH} ${out} --sources ${G_SOURCES} --described ${G_DESCRIBED}
      DEPENDS ${G_SOURCES} ${G_DESCRIBED} ${G_DEPENDS} ${ZENDREL_GEN_DISPATCH}
      COMMENT "Generating dispatch tables from the translated sources of ${target}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out}.cpp ${out}.h)
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
    return()
  endif()
  if(NOT G_BIOS_PREFIX)
    set(G_BIOS_PREFIX OpenBIOS_)
  endif()
  get_filename_component(manifest ${G_MANIFEST} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${G_OUTPUT})
  add_custom_command(
    OUTPUT ${out}.cpp ${out}.h
    COMMAND Python3::Interpreter ${ZENDREL_GEN_DISPATCH} ${manifest} ${out} --bios-prefix ${G_BIOS_PREFIX}
    DEPENDS ${manifest} ${ZENDREL_GEN_DISPATCH}
    COMMENT "Generating dispatch tables from ${G_MANIFEST}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out}.cpp ${out}.h)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
