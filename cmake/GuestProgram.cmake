# Guest test programs: C and assembly built with the MIPS cross compiler into
# an ELF file laid out by tests/guest/kit/guest.ld, then wrapped into a PS-X EXE
# by tools/psxexe.
#
# add_guest_program(<name> SOURCES <file>... [TEXT_ADDRESS <address>]
#                   [STACK_BASE <address>] [STACK_SIZE <bytes>])
#   Builds ${CMAKE_CURRENT_BINARY_DIR}/<name>.exe (and <name>.elf) at build time;
#   <name> is a target that others can depend on. TEXT_ADDRESS defaults to
#   0x80100000, STACK_BASE to 0x801FFFF0, STACK_SIZE to 0. Sources are plain C
#   (guest.h gives the types and memory routines) or assembly (.S/.s); the
#   program's main(a0, a1) is called by the start-up code and may return.
#
# target_use_guest_program(<target> <name>)
#   Makes <target> depend on the program and defines GUEST_PROGRAM_<NAME>_EXE and
#   GUEST_PROGRAM_<NAME>_ELF (the paths, <NAME> in upper case) for its sources.

find_program(ZENDREL_GUEST_CC mipsel-linux-gnu-gcc)
set(ZENDREL_GUEST_KIT_DIR ${CMAKE_CURRENT_LIST_DIR}/../tests/guest/kit)
cmake_path(NORMAL_PATH ZENDREL_GUEST_KIT_DIR)
set(ZENDREL_GUEST_FLAGS
  -march=r3000 -msoft-float -mno-abicalls -fno-pic -G0
  -O2 -ffreestanding -fno-tree-loop-distribute-patterns -Wall -Wextra)

function(add_guest_program name)
  cmake_parse_arguments(G "" "TEXT_ADDRESS;STACK_BASE;STACK_SIZE" "SOURCES" ${ARGN})
  if(NOT G_SOURCES)
    message(FATAL_ERROR "add_guest_program(${name}): SOURCES is required")
  endif()
  if(NOT ZENDREL_GUEST_CC)
    message(FATAL_ERROR "add_guest_program(${name}): mipsel-linux-gnu-gcc not found (scripts/setup.sh installs it)")
  endif()
  foreach(option TEXT_ADDRESS STACK_BASE STACK_SIZE)
    if(DEFINED G_${option} AND NOT G_${option} MATCHES "^(0x[0-9A-Fa-f]+|[0-9]+)$")
      message(FATAL_ERROR "add_guest_program(${name}): ${option} '${G_${option}}' is not a number")
    endif()
  endforeach()
  if(NOT DEFINED G_TEXT_ADDRESS)
    set(G_TEXT_ADDRESS 0x80100000)
  endif()
  if(NOT DEFINED G_STACK_BASE)
    set(G_STACK_BASE 0x801FFFF0)
  endif()
  if(NOT DEFINED G_STACK_SIZE)
    set(G_STACK_SIZE 0)
  endif()

  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.guest)
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${name}.elf)
  set(exe ${CMAKE_CURRENT_BINARY_DIR}/${name}.exe)
  set(objects)
  set(index 0)
  # The start-up file comes first so that it opens the text.
  foreach(source ${ZENDREL_GUEST_KIT_DIR}/crt0.S ${ZENDREL_GUEST_KIT_DIR}/support.c ${G_SOURCES})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(stem ${path} NAME_WE)
    set(object ${work}/${index}_${stem}.o)
    add_custom_command(OUTPUT ${object}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
      COMMAND ${ZENDREL_GUEST_CC} ${ZENDREL_GUEST_FLAGS} -I${ZENDREL_GUEST_KIT_DIR}
              -MD -MF ${object}.d -c ${path} -o ${object}
      DEPENDS ${path}
      DEPFILE ${object}.d
      COMMENT "Guest ${name}: compiling ${stem}"
      VERBATIM)
    list(APPEND objects ${object})
    math(EXPR index "${index} + 1")
  endforeach()

  add_custom_command(OUTPUT ${elf}
    COMMAND ${ZENDREL_GUEST_CC} ${ZENDREL_GUEST_FLAGS} -nostdlib -static -no-pie
            -T ${ZENDREL_GUEST_KIT_DIR}/guest.ld -Wl,--build-id=none
            -Wl,--defsym=__guest_text_address=${G_TEXT_ADDRESS}
            ${objects} -o ${elf}
    DEPENDS ${objects} ${ZENDREL_GUEST_KIT_DIR}/guest.ld
    COMMENT "Guest ${name}: linking at ${G_TEXT_ADDRESS}"
    VERBATIM)
  add_custom_command(OUTPUT ${exe}
    COMMAND psxexe --stack-base ${G_STACK_BASE} --stack-size ${G_STACK_SIZE} ${elf} ${exe}
    DEPENDS ${elf} psxexe
    COMMENT "Guest ${name}: PS-X EXE"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${exe})
  set_target_properties(${name} PROPERTIES GUEST_EXE ${exe} GUEST_ELF ${elf})
endfunction()

function(target_use_guest_program target program)
  add_dependencies(${target} ${program})
  get_target_property(exe ${program} GUEST_EXE)
  get_target_property(elf ${program} GUEST_ELF)
  string(MAKE_C_IDENTIFIER ${program} id)
  string(TOUPPER ${id} id)
  target_compile_definitions(${target} PRIVATE
    GUEST_PROGRAM_${id}_EXE="${exe}"
    GUEST_PROGRAM_${id}_ELF="${elf}")
endfunction()
