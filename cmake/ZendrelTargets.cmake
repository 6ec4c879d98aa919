# Helpers shared by every folder's CMakeLists.txt.

# zendrel_add_test(<name> LABELS <label>... SOURCES <file>... [LIBS <target>...] [SERIAL])
# Builds one GoogleTest executable and registers each of its cases with CTest,
# every case carrying the given labels. SERIAL runs its cases alone (for cases
# that follow real time, such as an audio device's pacing).
function(zendrel_add_test name)
  cmake_parse_arguments(T "SERIAL" "" "LABELS;SOURCES;LIBS" ${ARGN})
  if(NOT T_LABELS)
    message(FATAL_ERROR "zendrel_add_test(${name}): LABELS is required")
  endif()
  find_package(GTest REQUIRED)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    ZENDREL_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    ZENDREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  set(serial_property)
  if(T_SERIAL)
    set(serial_property RUN_SERIAL TRUE)
  endif()
  # The discovery script flattens a list of labels: it is given the first, and
  # with several the whole list is set on the discovered tests after their
  # script (which names them in ${name}_TESTS) has run.
  list(GET T_LABELS 0 first_label)
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${first_label}" ${serial_property}
    DISCOVERY_TIMEOUT 60)
  list(LENGTH T_LABELS label_count)
  if(label_count GREATER 1)
    set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labels_script}
      "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
  endif()
endfunction()

# zendrel_test_labels(<gtest name> LABELS <label>...): the labels of one
# discovered test of this folder's test programs, in place of its program's
# (set once the discovered tests are named).
function(zendrel_test_labels test)
  cmake_parse_arguments(L "" "" "LABELS" ${ARGN})
  string(MAKE_C_IDENTIFIER "${test}" script_name)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${script_name}_labels.cmake)
  file(WRITE ${script} "set_tests_properties(${test} PROPERTIES LABELS \"${L_LABELS}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# zendrel_test_serial(<gtest name>): one discovered test of this folder's test
# programs runs alone (for a case that changes what every program shares, such
# as the X server's screen mode).
function(zendrel_test_serial test)
  string(MAKE_C_IDENTIFIER "${test}" script_name)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${script_name}_serial.cmake)
  file(WRITE ${script} "set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE)\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# zendrel_add_bench(<name> [GUARDED] SOURCES <file>... [LIBS <target>...])
# GUARDED: the program's entry is bench/common/guard_main.cpp, whose exit status
# is non-zero when a run failed its guard (bench/common/guard.h).
function(zendrel_add_bench name)
  cmake_parse_arguments(B "GUARDED" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  if(B_GUARDED)
    add_executable(${name} ${B_SOURCES} ${PROJECT_SOURCE_DIR}/bench/common/guard_main.cpp)
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  else()
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# zendrel_add_subfolders(): add every direct subfolder that has a CMakeLists.txt.
function(zendrel_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# zendrel_folder_library(<name>): the folder's static library, made of every .cpp
# directly in the calling folder (a folder without sources yet gives an interface
# library, so that others can already link it).
function(zendrel_folder_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(REMOVE_ITEM sources ${ARGN})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# zendrel_room_sources(<out>): every .cpp in the calling folder's rooms (its
# direct subfolders), as absolute paths ordered by file name whatever room they
# sit in, so that an archive's member order (and which member a link pulls in)
# does not depend on the rooms.
function(zendrel_room_sources out)
  file(GLOB found RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  set(keyed)
  foreach(src IN LISTS found)
    get_filename_component(name ${src} NAME)
    list(APPEND keyed "${name}|${src}")
  endforeach()
  list(SORT keyed)
  set(sorted)
  foreach(entry IN LISTS keyed)
    string(REGEX REPLACE "^[^|]*\\|" "" src "${entry}")
    list(APPEND sorted ${CMAKE_CURRENT_SOURCE_DIR}/${src})
  endforeach()
  set(${out} ${sorted} PARENT_SCOPE)
endfunction()

# zendrel_write_link_lines(<file>): one line per library and program of the
# source tree, "<target>\t<its folder from the root>\t<what it links>", for the
# floor check in tools/include_arrows. What it links is the target's own link
# line and the one it passes on (PRIVATE, PUBLIC and INTERFACE items), as
# given to target_link_libraries.
function(zendrel_write_link_lines file)
  set(lines "")
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending dir)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${children})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "LIBRARY$|^EXECUTABLE$")
        continue()
      endif()
      set(linked)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(own ${target} LINK_LIBRARIES)
        if(own)
          list(APPEND linked ${own})
        endif()
      endif()
      get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
      if(passed)
        list(APPEND linked ${passed})
      endif()
      list(REMOVE_DUPLICATES linked)
      string(APPEND lines "${target}\t${folder}\t${linked}\n")
    endforeach()
  endwhile()
  file(WRITE ${file} "${lines}")
endfunction()
