# The floors' libraries on a program's link line, and the probes that keep each
# library's references on the floors below it.
#
# ZENDREL_FLOOR_ORDER is the order of a program's link line, from the top floor
# down (peers of one floor in the order their references run: the GPU calls
# into the devices, never the other way). A library may link, and reference,
# only the libraries after it. A program's line names each of them once, in
# this order, so the linker reads each once: a member pulled in later can no
# longer find a definition in a library it has passed.
set(ZENDREL_FLOOR_ORDER
  host zendrel_debug mods_runtime mods renderer content overlay game bios gpu devices devices_chd runtime config
  trace platform)
# The object libraries of the floors' folders, each with the library it stands
# on: its objects join every program that names it, which links that library
# and the ones after it (the built-in plug-ins stand on the mod runtime).
set(ZENDREL_FLOOR_OBJECT_LIBRARIES mods_builtin:mods_runtime)

# The checks the probes run after their link.
get_filename_component(ZENDREL_FLOOR_CHECKS ${CMAKE_CURRENT_LIST_DIR}/../tools/include_arrows ABSOLUTE)

# The probes check weak references in the plain build only: the sanitizers'
# run-time support adds weak references of its own (their weak definitions
# are checked in every build: the instrumentation adds none outside the
# compiler's inline copies).
set(ZENDREL_FLOOR_PROBES_CHECK_WEAK TRUE)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize" OR CMAKE_EXE_LINKER_FLAGS MATCHES "-fsanitize" OR ZENDREL_FUZZ)
  set(ZENDREL_FLOOR_PROBES_CHECK_WEAK FALSE)
endif()

# _zendrel_link_item(<out> <item>): the target an item of a link list names, or
# "" for a marker, a flag, a path or a generator expression other than
# $<LINK_ONLY:...>.
function(_zendrel_link_item out item)
  set(name "")
  if(item MATCHES "^\\$<LINK_ONLY:([^<>$]*)>$")
    set(item ${CMAKE_MATCH_1})
  endif()
  if(NOT item MATCHES "^::@" AND NOT item MATCHES "[$<>]" AND TARGET ${item})
    set(name ${item})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# _zendrel_link_closure(<out> <target>...): every project target the given
# targets' links reach (what each passes on, its private links of a static
# library included), the given ones left out.
function(_zendrel_link_closure out)
  set(seen)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(passed ${current} INTERFACE_LINK_LIBRARIES)
    if(NOT passed)
      continue()
    endif()
    foreach(item IN LISTS passed)
      _zendrel_link_item(name "${item}")
      if(name AND NOT name IN_LIST seen)
        get_target_property(imported ${name} IMPORTED)
        if(NOT imported)
          list(APPEND seen ${name})
          list(APPEND pending ${name})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# _zendrel_floor_sorted(<out> <target>...): the floors' libraries among the
# targets, in ZENDREL_FLOOR_ORDER.
function(_zendrel_floor_sorted out)
  set(sorted)
  foreach(library IN LISTS ZENDREL_FLOOR_ORDER)
    if(library IN_LIST ARGN)
      list(APPEND sorted ${library})
    endif()
  endforeach()
  set(${out} ${sorted} PARENT_SCOPE)
endfunction()

# _zendrel_targets_of(<out> <directory>): every target of a folder and its subfolders.
function(_zendrel_targets_of out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _zendrel_targets_of(more ${child})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# zendrel_order_link_lines(): every program and shared library of the tree links
# its project targets that are no floor library first (the test doubles and
# guest sets it names, the fillings its links reach), then every floor library
# its links reach, in ZENDREL_FLOOR_ORDER, then what else it named (packages,
# flags) as it named it. Its line is then one pass in floor order that names no
# archive twice: each library comes before all those it links.
function(zendrel_order_link_lines)
  _zendrel_targets_of(targets ${PROJECT_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    get_target_property(floor_probe ${target} ZENDREL_FLOOR_PROBE)
    get_target_property(own ${target} LINK_LIBRARIES)
    if(floor_probe OR NOT own)
      continue()
    endif()
    set(first)
    set(rest)
    set(named)
    foreach(item IN LISTS own)
      _zendrel_link_item(name "${item}")
      if(name)
        get_target_property(imported ${name} IMPORTED)
      endif()
      if(name AND NOT imported)
        list(APPEND named ${name})
        if(NOT name IN_LIST ZENDREL_FLOOR_ORDER AND NOT name IN_LIST first)
          list(APPEND first ${name})
        endif()
      else()
        list(APPEND rest "${item}")
      endif()
    endforeach()
    if(NOT named)
      continue()
    endif()
    # The interface libraries (the fillings) and archives its links reach come
    # before the floors too: an interface library passes its own links on where
    # it stands. An object library's objects join only the program that names it.
    _zendrel_link_closure(reached ${named})
    foreach(name IN LISTS reached)
      get_target_property(reached_type ${name} TYPE)
      if(NOT name IN_LIST ZENDREL_FLOOR_ORDER AND NOT name IN_LIST first
         AND reached_type MATCHES "^(INTERFACE_LIBRARY|STATIC_LIBRARY)$")
        list(APPEND first ${name})
      endif()
    endforeach()
    # The project targets that are no floor library: each before those its links reach.
    set(ordered_first)
    while(first)
      list(GET first 0 chosen)
      foreach(candidate IN LISTS first)
        set(needed_by_other FALSE)
        foreach(other IN LISTS first)
          if(NOT other STREQUAL candidate)
            _zendrel_link_closure(other_reached ${other})
            if(candidate IN_LIST other_reached)
              set(needed_by_other TRUE)
              break()
            endif()
          endif()
        endforeach()
        if(NOT needed_by_other)
          set(chosen ${candidate})
          break()
        endif()
      endforeach()
      list(APPEND ordered_first ${chosen})
      list(REMOVE_ITEM first ${chosen})
    endwhile()
    _zendrel_floor_sorted(floors ${named} ${reached})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARIES ${ordered_first} ${floors} ${rest})
  endforeach()
endfunction()

# zendrel_floor_probes([PROGRAMS <target>...]): one program per floor library,
# built by default, that links the library's whole archive (an object library's
# objects) with only the libraries it links, each of them after it in
# ZENDREL_FLOOR_ORDER: a reference to a name that only a library before it
# defines (a call that runs up) leaves the name unresolved and fails the build,
# whether or not a program uses the member that makes it. A probe also fails on
# a weak definition in what it probes that is no inline copy, and on an inline
# copy of a name a library before it defines outside a COMDAT group
# (tools/include_arrows/check_weak_defs.py): a weak stand-in or an inline
# definition of a higher floor's name would resolve the call up in the probe
# and give way to the higher floor's definition in the program (each probe
# waits for the libraries before it). In the plain build a probe also
# fails on an unresolved weak reference, which the linker lets through
# (tools/include_arrows/check_weak_refs.py). The configure step refuses a
# library that links one before it. Each of the PROGRAMS depends on every
# probe, so building the program alone (scripts/run.sh) runs them too and stops
# before the program links. Probes keep no debug information.
# tests/layout/floor_probe_test.py plants upward calls and weak stand-ins in
# copies of the archives and links them by the probes' commands.
function(zendrel_floor_probes)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "PROGRAMS")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  if(CMAKE_READELF)
    set(readelf ${CMAKE_READELF})
  else()
    find_program(ZENDREL_READELF NAMES readelf llvm-readelf REQUIRED)
    set(readelf ${ZENDREL_READELF})
  endif()
  set(probes)
  set(probe_dir ${PROJECT_BINARY_DIR}/floor_probes)
  set(probe_main ${probe_dir}/probe_main.c)
  if(NOT EXISTS ${probe_main})
    file(WRITE ${probe_main} "/* The floor probe's entry: the probe is linked, never run. */\nint main(void) { return 0; }\n")
  endif()
  set(probed)
  foreach(library IN LISTS ZENDREL_FLOOR_ORDER)
    list(APPEND probed "${library}:${library}")
  endforeach()
  list(APPEND probed ${ZENDREL_FLOOR_OBJECT_LIBRARIES})
  foreach(entry IN LISTS probed)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 library)
    list(GET entry 1 stands_on)
    if(NOT TARGET ${library})
      continue()
    endif()
    get_target_property(type ${library} TYPE)
    list(FIND ZENDREL_FLOOR_ORDER ${stands_on} position)
    if(type STREQUAL "STATIC_LIBRARY")
      math(EXPR position "${position} + 1")  # the libraries after it
    elseif(NOT type STREQUAL "OBJECT_LIBRARY")
      continue()
    endif()
    set(below)
    list(LENGTH ZENDREL_FLOOR_ORDER count)
    if(position LESS count)
      list(SUBLIST ZENDREL_FLOOR_ORDER ${position} -1 below)
    endif()
    _zendrel_link_closure(reached ${library})
    foreach(other IN LISTS reached)
      if(other IN_LIST ZENDREL_FLOOR_ORDER AND NOT other IN_LIST below)
        message(FATAL_ERROR "${library} links ${other}, which comes before it in the floor order "
          "(${ZENDREL_FLOOR_ORDER}); a library links only the floors below it")
      endif()
    endforeach()
    _zendrel_floor_sorted(floors ${reached})
    set(probe floor_probe_${library})
    add_executable(${probe} ${probe_main})
    if(type STREQUAL "STATIC_LIBRARY")
      target_link_libraries(${probe} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>" ${floors})
      set(checked $<TARGET_FILE:${library}>)
    else()
      # An object library's objects are linked whole as they are.
      target_link_libraries(${probe} PRIVATE ${library} ${floors})
      set(checked)
      foreach(floor IN LISTS floors)
        list(APPEND checked $<TARGET_FILE:${floor}>)
      endforeach()
    endif()
    set_target_properties(${probe} PROPERTIES ZENDREL_FLOOR_PROBE TRUE RUNTIME_OUTPUT_DIRECTORY ${probe_dir})
    target_link_options(${probe} PRIVATE "LINKER:--strip-debug")
    list(APPEND probes ${probe})
    if(type STREQUAL "STATIC_LIBRARY")
      set(probed_files $<TARGET_FILE:${library}>)
    else()
      set(probed_files $<TARGET_OBJECTS:${library}>)
    endif()
    # The floors above it, whose names an inline copy in what it probes may not define.
    list(FIND ZENDREL_FLOOR_ORDER ${stands_on} stands_at)
    set(above)
    if(stands_at GREATER 0)
      list(SUBLIST ZENDREL_FLOOR_ORDER 0 ${stands_at} higher)
      foreach(other IN LISTS higher)
        if(TARGET ${other})
          get_target_property(other_type ${other} TYPE)
          if(other_type STREQUAL "STATIC_LIBRARY")
            list(APPEND above --above $<TARGET_FILE:${other}>)
            add_dependencies(${probe} ${other})
          endif()
        endif()
      endforeach()
    endif()
    add_custom_command(TARGET ${probe} POST_BUILD
      COMMAND Python3::Interpreter ${ZENDREL_FLOOR_CHECKS}/check_weak_defs.py
              ${probed_files} ${above} --readelf ${readelf}
      COMMAND_EXPAND_LISTS VERBATIM)
    if(ZENDREL_FLOOR_PROBES_CHECK_WEAK)
      set(libs)
      foreach(lib IN LISTS checked)
        list(APPEND libs --lib ${lib})
      endforeach()
      add_custom_command(TARGET ${probe} POST_BUILD
        COMMAND Python3::Interpreter ${ZENDREL_FLOOR_CHECKS}/check_weak_refs.py
                $<TARGET_FILE:${probe}> ${libs} --nm ${CMAKE_NM}
        VERBATIM)
    endif()
  endforeach()
  foreach(program IN LISTS arg_PROGRAMS)
    if(TARGET ${program})
      add_dependencies(${program} ${probes})
    endif()
  endforeach()
endfunction()
