#!/usr/bin/env python3
"""Runs check_include_arrows.py over small source trees made here, each with a
build dir of real static libraries compiled from the tree and a list of link
lines as the configure step writes it: a tree whose includes, calls and link
lines all run down and whose readers include their owners' headers passes (a
lower floor reaching a higher one through a table it defines and the higher
floor fills), each upward include, call, weak stand-in or link line, each
cycle between libraries, each rescanning link group, each link command that
names a library twice or out of floor order, each copied declaration and each
weak name added to it (and each copy of a floor's name and each weak name in a
test) is reported, the baselines (the floors' and the tests' own) admit exactly
their lines, and a baseline line that no longer occurs fails.

Usage: check_include_arrows_test.py [--cc <c compiler>] [--ar <ar>] [--nm <nm>]
"""

import argparse
import contextlib
import io
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_include_arrows  # noqa: E402

CHECK = check_include_arrows.__file__
BASELINE = "tools/include_arrows/upward_baseline.txt"
TESTS_BASELINE = "tools/include_arrows/tests_baseline.txt"

# Files whose includes are all allowed.
CLEAN = {
    "host/frame/frame_counter.h": "#pragma once\n",
    "host/frame/host_frame.cpp": '#include "host/frame/frame_counter.h"\n#include "gpu/gpu_display.h"\n'
                                 '#include "devices/sio/sio.h"\n#include <debug/server.h>\n',
    "debug/server.h": "#pragma once\n",
    "gpu/gpu_display.h": '#pragma once\n#include "runtime/cpu/cycles.h"\n#include <vector>\n',
    "runtime/cpu/cycles.h": '#pragma once\n#include "trace/control.h"\n#include <stdint.h>\n',
    "config/game_loader.cpp": '#include "platform/host_paths.h"\n#include "trace/control.h"\n',
    "platform/host_paths.h": "#pragma once\n#include <string>\n",
    # A quoted include is found beside the including file first: this is
    # devices/sio/host/link.h, not host/link.h.
    "devices/sio/sio.h": '#pragma once\n#include "host/link.h"\n#include "../cdrom/cdrom.h"\n',
    "devices/sio/host/link.h": "#pragma once\n",
    "devices/cdrom/cdrom.h": "#pragma once\nextern int cdrom_state;\n",
    "host/link.h": "#pragma once\n",
    "bios/kernel/a.cpp": '#include "runtime/cpu/cycles.h"\n#include "devices/cdrom/cdrom.h"\n'
                         '#include "game/main/main.h"\n#include "renderer/missing.h"\n',
    "game/main/main.h": "#pragma once\n",
    "tests/host/frame/host_frame_test.cpp": '#include "host/frame/frame_counter.h"\n',
    "bench/host/host_frame_bench.cpp": '#include "host/frame/frame_counter.h"\n',
    "tools/mkdisc/mkdisc.cpp": '#include "host/frame/frame_counter.h"\n',
    "gpu/notes.txt": '#include "host/frame/frame_counter.h"\n',
    # The libraries: devices/ polls the debug server through trace/'s table,
    # which debug/ fills when it starts.
    "trace/control.h": "#pragma once\nextern void (*trace_poll_entry)(void);\nvoid trace_poll(void);\n",
    "trace/control.c": '#include "trace/control.h"\nvoid (*trace_poll_entry)(void);\n'
                       "void trace_poll(void) { if (trace_poll_entry) trace_poll_entry(); }\n",
    "devices/sio/sio.c": '#include "trace/control.h"\nvoid sio_step(void) { trace_poll(); }\n',
    "devices/cdrom/cdrom.c": '#include "devices/cdrom/cdrom.h"\nint cdrom_state;\n',
    "debug/server.c": '#include "trace/control.h"\n#include "devices/cdrom/cdrom.h"\nint debug_server_poll(void) '
                      "{ return cdrom_state; }\nstatic void poll(void) { debug_server_poll(); }\n"
                      "void debug_server_start(void) { trace_poll_entry = poll; }\n",
    "debug/switches.c": "int debug_server_armed;\n",
    # The machine core reads its TOML through the configuration, the floor
    # below it.
    "config/toml_reader.h": "#pragma once\nint config_parse(void);\n",
    "config/toml_reader.c": '#include "config/toml_reader.h"\nint config_parse(void) { return 1; }\n',
    "runtime/gte/gte_fov.c": '#include "config/toml_reader.h"\nint gte_fov(void) { return config_parse(); }\n',
    # The enhancement floor in its order: the renderer draws with the content
    # replacement and the overlay loader below it.
    "content/session.h": "#pragma once\nextern int content_session_active;\n",
    "content/session.c": '#include "content/session.h"\nint content_session_active;\n',
    "overlay/loader.h": "#pragma once\nextern int overlay_loaded;\n",
    "overlay/loader.c": '#include "overlay/loader.h"\nint overlay_loaded;\n',
    "renderer/draw.c": '#include "content/session.h"\n#include "overlay/loader.h"\n'
                       "int renderer_draw(void) { return content_session_active + overlay_loaded; }\n",
    # Declarations that are no copies: a file's own functions declared ahead,
    # names of internal linkage, definitions in a C block, class members, a
    # pointer object, a macro's use, a header its definition includes, a name
    # of the system's libraries that no other file names, and in a test its own
    # names, a double of a floor's name it defines, and a declaration of a
    # name no floor defines.
    "gpu/gpu_forward.cpp": "static int helper(void);\nnamespace {\nint hidden(int value);\n}\nint gpu_forward(int);\n"
                           "int gpu_forward(int v) { return helper() + hidden(v); }\n"
                           "static int helper(void) { return 1; }\nnamespace {\nint hidden(int value) { return value; }\n}\n",
    "gpu/gpu_objects.cpp": 'extern "C" {\nint gpu_flag = 0;\nconst char* gpu_name(void) { return "gpu"; }\n}\n'
                           "struct GpuThing {\n    int f(int x);\n    static int count;\n};\n"
                           "int (*gpu_hook)(int) = nullptr;\nstatic const int kGpuLimit = 4;\nGPU_MACRO(gpu_thing);\n",
    "gpu/gpu_config.h": "#pragma once\nextern int gpu_setting;\nint gpu_configure(int v);\n",
    "gpu/gpu_config.cpp": '#include "gpu/gpu_config.h"\nint gpu_setting = 1;\n'
                          "int gpu_configure(int v) { return gpu_setting = v; }\n",
    "gpu/gpu_user.cpp": '#include "gpu/gpu_config.h"\nint gpu_user() { return gpu_configure(2); }\n',
    "platform/process.cpp": "extern char** environ;\nchar** platform_environment() { return environ; }\n",
    "tests/gpu/gpu_double.cpp": '#include "devices/cdrom/cdrom.h"\n#include "tests/gpu/gpu_double.h"\n'
                                "int gpu_double(void) { return cdrom_state; }\nint debug_server_poll(void);\n"
                                "int debug_server_poll(void) { return 0; }\nextern char** environ;\n",
    "tests/gpu/gpu_double.h": "#pragma once\nint gpu_double(void);\nextern int gpu_double_calls;\n",
}
# Static libraries: path in the build dir -> the folder whose .c files it holds.
LIBRARIES = {
    "trace/libtrace.a": "trace",
    "config/libconfig.a": "config",
    "runtime/libruntime.a": "runtime",
    "content/libcontent.a": "content",
    "overlay/liboverlay.a": "overlay",
    "renderer/librenderer.a": "renderer",
    "devices/libdevices.a": "devices",
    "debug/libzendrel_debug.a": "debug",
}
# The link lines: target -> (its folder, what it links), with a link added from
# another folder (CMake marks it "::@(...)"), the program's libraries in floor
# order and a test program.
LINKS = {
    "trace": ("trace", ""),
    "devices": ("devices", "trace;::@(0x5561);Threads::Threads"),
    "zendrel_debug": ("debug", "trace;devices;$<LINK_ONLY:devices>"),
    "host": ("host", "zendrel_debug;devices;trace;ZLIB::ZLIB"),
    "host_tests": ("tests/host", "host;GTest::gtest"),
}

CALL_INTO_DEBUG = ("devices/sio/sio.c", '#include "trace/control.h"\nint debug_server_poll(void);\n'
                   "int sio_step(void) { trace_poll(); return debug_server_poll(); }\n")
# The call's declaration is a copy of debug/'s name too.
CALL_INTO_DEBUG_COPY = ("devices/sio/sio.c:2: declares debug_server_poll", "copied devices/sio/sio.c debug_server_poll")

# The call and debug/'s call into the devices make a cycle of the two libraries.
CALL_INTO_DEBUG_CYCLE = ("debug/libzendrel_debug.a (cdrom_state) -> devices/libdevices.a (debug_server_poll) -> "
                         "debug/libzendrel_debug.a: ", "cycle debug/libzendrel_debug.a devices/libdevices.a")

STANDIN = "__attribute__((weak)) int debug_server_poll(void) { return 0; }\n"

# Trees with upward arrows: (files and link lines changed from the clean tree,
# [(the start of a finding, its baseline line), ...]); each finding is the only
# one starting so.
# The content replacement calling the renderer above it.
UPWARD_CONTENT_CALL = "int renderer_draw(void);\nint content_sync(void) { return renderer_draw(); }\n"

UPWARD = [
    ({"devices/spu/spu.cpp": '#include "host/frame/frame_counter.h"\n'},
     [("devices/spu/spu.cpp:1: ", "include devices/spu/spu.cpp -> host/frame/frame_counter.h")]),
    ({"runtime/gte/gte.cpp": "// rotation\n#include <gpu/gpu_display.h>\n"},
     [("runtime/gte/gte.cpp:2: ", "include runtime/gte/gte.cpp -> gpu/gpu_display.h")]),
    ({"devices/sio/sio_card.cpp": '#include "../../host/frame/frame_counter.h"\n'},
     [("devices/sio/sio_card.cpp:1: ", "include devices/sio/sio_card.cpp -> host/frame/frame_counter.h")]),
    # An angled include is not looked for beside the file.
    ({"devices/sio/sio_pad.cpp": "#include <host/link.h>\n"},
     [("devices/sio/sio_pad.cpp:1: ", "include devices/sio/sio_pad.cpp -> host/link.h")]),
    ({"devices/cdrom/cdrom_runtime_services.h": '  #  include "host/frame/frame_counter.h"\n'},
     [("devices/cdrom/cdrom_runtime_services.h:1: ",
       "include devices/cdrom/cdrom_runtime_services.h -> host/frame/frame_counter.h")]),
    ({"trace/rings.h": '#pragma once\n#include "runtime/cpu/cycles.h"\n'},
     [("trace/rings.h:2: ", "include trace/rings.h -> runtime/cpu/cycles.h")]),
    ({"renderer/passes/pass_records.cpp": '#include "debug/server.h"\n'},
     [("renderer/passes/pass_records.cpp:1: ", "include renderer/passes/pass_records.cpp -> debug/server.h")]),
    ({"debug/audio_trace.cpp": '#include "../host/link.h"\n'},
     [("debug/audio_trace.cpp:1: ", "include debug/audio_trace.cpp -> host/link.h")]),
    ({CALL_INTO_DEBUG[0]: CALL_INTO_DEBUG[1]},
     [("devices/sio/sio.c: uses debug_server_poll", "call devices/sio/sio.c -> debug/ debug_server_poll"),
      CALL_INTO_DEBUG_CYCLE, CALL_INTO_DEBUG_COPY]),
    # A weak stand-in beside the call loses the link to debug/'s definition
    # (the devices' library defining the name, nm shows no reference between
    # the two libraries).
    ({CALL_INTO_DEBUG[0]: CALL_INTO_DEBUG[1], "devices/sio/sio_standin.c": STANDIN},
     [("devices/sio/sio.c: uses debug_server_poll", "call devices/sio/sio.c -> debug/ debug_server_poll"),
      ("devices/sio/sio_standin.c: defines a weak stand-in for debug_server_poll",
       "standin devices/sio/sio_standin.c -> debug/ debug_server_poll"),
      ("devices/sio/sio_standin.c:1: a weak name", "weak devices/sio/sio_standin.c debug_server_poll"),
      ("devices/sio/sio_standin.c:1: defines debug_server_poll", "shadow devices/sio/sio_standin.c debug_server_poll"),
      CALL_INTO_DEBUG_COPY]),
    # So does one in the calling file itself, whose call nm does not show.
    ({"devices/sio/sio.c": '#include "trace/control.h"\n' + STANDIN +
      "int sio_step(void) { trace_poll(); return debug_server_poll(); }\n"},
     [("devices/sio/sio.c: defines a weak stand-in for debug_server_poll",
       "standin devices/sio/sio.c -> debug/ debug_server_poll"),
      ("devices/sio/sio.c:2: a weak name", "weak devices/sio/sio.c debug_server_poll"),
      ("devices/sio/sio.c:2: defines debug_server_poll", "shadow devices/sio/sio.c debug_server_poll")]),
    # A symbol with weak definitions only (as an inline function has) is found
    # on the caller's own floor: cdrom_peek.c's call passes, and the weak names
    # are reported as such.
    ({"devices/cdrom/helper.h": "#pragma once\nint cdrom_helper(void);\n",
      "devices/cdrom/helper.c": '#include "devices/cdrom/helper.h"\n__attribute__((weak)) int cdrom_helper(void) '
                                "{ return 1; }\n",
      "devices/cdrom/cdrom_peek.c": '#include "devices/cdrom/helper.h"\nint cdrom_peek(void) { return cdrom_helper(); }\n',
      "debug/switches_helper.c": '#include "devices/cdrom/helper.h"\n__attribute__((weak)) int cdrom_helper(void) '
                                 "{ return 2; }\n"},
     [("devices/cdrom/helper.c:2: a weak name", "weak devices/cdrom/helper.c cdrom_helper"),
      ("debug/switches_helper.c:2: a weak name", "weak debug/switches_helper.c cdrom_helper"),
      ("devices/cdrom/helper.c:2: defines cdrom_helper", "shadow devices/cdrom/helper.c cdrom_helper")]),
    ({"link:devices": ("devices", "trace;zendrel_debug")},
     [("link_lines.txt: devices (devices/) links zendrel_debug (debug/)", "link devices -> zendrel_debug")]),
    ({"link:trace": ("trace", "$<LINK_ONLY:devices>")},
     [("link_lines.txt: trace (trace/) links devices (devices/)", "link trace -> devices")]),
    # A group the linker rescans hides a new cycle, also in a test program's link line.
    ({"link:host": ("host", "$<LINK_GROUP:RESCAN,zendrel_debug,devices,trace>;ZLIB::ZLIB")},
     [("link_lines.txt: host links a rescanning group", "group host")]),
    ({"link:host_tests": ("tests/host", "-Wl,--start-group;host;devices;-Wl,--end-group")},
     [("link_lines.txt: host_tests links a rescanning group", "group host_tests")]),
    ({"build:build.ninja": "build tests/host/host_tests: CXX_EXECUTABLE_LINKER__host_tests a.o | host/libhost.a\n"
                     "  LINK_LIBRARIES = -Wl,--start-group host/libhost.a -Wl,--end-group\n"},
     [("build.ninja: the link of tests/host/host_tests holds a rescanning group",
       "group build.ninja tests/host/host_tests")]),
    # A link command that names a library twice, or one below a lower floor's:
    # a member pulled in after the lower library could call up.
    ({"build:build.ninja": "build zendrel: CXX_EXECUTABLE_LINKER__zendrel main.o\n"
                           "  LINK_LIBRARIES = host/libhost.a debug/libzendrel_debug.a devices/libdevices.a "
                           "trace/libtrace.a devices/libdevices.a /usr/lib/libz.so\n"},
     [("build.ninja: the link of zendrel names devices/libdevices.a twice", "twice build.ninja zendrel")]),
    ({"build:build.ninja": "build tests/debug/debug_tests: CXX_EXECUTABLE_LINKER__debug_tests a.o\n"
                           "  LINK_LIBRARIES = devices/libdevices.a debug/libzendrel_debug.a trace/libtrace.a\n"},
     [("build.ninja: the link of tests/debug/debug_tests names debug/libzendrel_debug.a after devices/libdevices.a",
       "order build.ninja tests/debug/debug_tests")]),
    # Copied declarations: a source file's own prototype or extern of another
    # file's name (at namespace scope, in a C block, inside a function), and a
    # header's declaration that the name's definition does not include.
    ({"gpu/gpu_state.cpp": "extern int cdrom_state;\nint gpu_state() { return cdrom_state; }\n"},
     [("gpu/gpu_state.cpp:1: declares cdrom_state (defined in devices/cdrom/cdrom.c) itself",
       "copied gpu/gpu_state.cpp cdrom_state")]),
    ({"gpu/gpu_peek.cpp": "int gpu_peek() {\n    extern int cdrom_state;\n    return cdrom_state;\n}\n"},
     [("gpu/gpu_peek.cpp:2: declares cdrom_state", "copied gpu/gpu_peek.cpp cdrom_state")]),
    ({"gpu/gpu_toml.cpp": 'extern "C" {\nint config_parse(void);\n}\nint gpu_toml() { return config_parse(); }\n'},
     [("gpu/gpu_toml.cpp:2: declares config_parse (defined in config/toml_reader.c) itself",
       "copied gpu/gpu_toml.cpp config_parse")]),
    ({"gpu/gpu_neighbours.h": "#pragma once\n// The GTE's field of view.\nint gte_fov(void);\n"},
     [("gpu/gpu_neighbours.h:3: declares gte_fov, defined in runtime/gte/gte_fov.c, which does not include "
       "gpu/gpu_neighbours.h", "copied gpu/gpu_neighbours.h gte_fov")]),
    # Weak names, declared or defined, in each spelling, a macro's included
    # (a comment or a text that names one is none).
    ({"gpu/gpu_weak.cpp": "[[gnu::weak]] int gpu_weak_a();\n#pragma weak gpu_weak_b\n"
                          "int gpu_weak_c() __attribute__((weak));\nint gpu_weak_b() { return gpu_weak_a() + 1; }\n"
                          "#define GPU_WEAK __attribute__((weak))\nGPU_WEAK int gpu_weak_d();\n"
                          "// no __attribute__((weak)) here\nconst char* gpu_text = \"[[gnu::weak]]\";\n"},
     [("gpu/gpu_weak.cpp:1: a weak name (gpu_weak_a)", "weak gpu/gpu_weak.cpp gpu_weak_a"),
      ("gpu/gpu_weak.cpp:2: a weak name (gpu_weak_b)", "weak gpu/gpu_weak.cpp gpu_weak_b"),
      ("gpu/gpu_weak.cpp:3: a weak name (gpu_weak_c)", "weak gpu/gpu_weak.cpp gpu_weak_c"),
      ("gpu/gpu_weak.cpp:5: a weak name (GPU_WEAK)", "weak gpu/gpu_weak.cpp GPU_WEAK"),
      ("gpu/gpu_weak.cpp:6: a weak name (gpu_weak_d)", "weak gpu/gpu_weak.cpp gpu_weak_d")]),
    # A weak macro of a header is found where a file that includes it uses it.
    ({"gpu/gpu_weak_spelling.h": "#pragma once\n#define GPU_DOUBLE \\\n    __attribute__((weak))\n",
      "gpu/gpu_weak_user.cpp": '#include "gpu/gpu_weak_spelling.h"\nGPU_DOUBLE int gpu_weak_e(void) { return 0; }\n'},
     [("gpu/gpu_weak_spelling.h:3: a weak name (GPU_DOUBLE)", "weak gpu/gpu_weak_spelling.h GPU_DOUBLE"),
      ("gpu/gpu_weak_user.cpp:2: a weak name (gpu_weak_e)", "weak gpu/gpu_weak_user.cpp gpu_weak_e")]),
    # A test's TEST(...) { body } is a body, not an initialiser: an `extern` in it
    # and a declaration after it are read, as is one after a template's body.
    ({"tests/gpu/gpu_case_test.cpp": "TEST(GpuCase, Reads) {\n    extern int cdrom_state;\n    EXPECT_EQ(cdrom_state, 0);\n}\n"
                                     "int debug_server_poll(void);\nTEST_F(GpuFixture, Polls) { debug_server_poll(); }\n"
                                     "int config_parse(void);\ntemplate <class T> T gpu_case_sum(T a) { return a; }\n"
                                     "int gte_fov(void);\n"},
     [("tests/gpu/gpu_case_test.cpp:2: declares cdrom_state", "copied tests/gpu/gpu_case_test.cpp cdrom_state"),
      ("tests/gpu/gpu_case_test.cpp:5: declares debug_server_poll",
       "copied tests/gpu/gpu_case_test.cpp debug_server_poll"),
      ("tests/gpu/gpu_case_test.cpp:7: declares config_parse", "copied tests/gpu/gpu_case_test.cpp config_parse"),
      ("tests/gpu/gpu_case_test.cpp:9: declares gte_fov", "copied tests/gpu/gpu_case_test.cpp gte_fov")]),
    # A test holds to the floors' names as they do: a copy of one in a test
    # source (at namespace scope, in a function) or a test header, and a weak
    # name, each go to the tests' own baseline.
    ({"tests/gpu/gpu_copy_test.cpp": "extern int cdrom_state;\nint gpu_copy_test() {\n"
                                     "    extern int debug_server_armed;\n    return cdrom_state + debug_server_armed;\n}\n",
      "tests/gpu/gpu_env.h": "#pragma once\nint config_parse(void);\n",
      "tests/gpu/gpu_weak_double.cpp": "// a double\n__attribute__((weak)) int gpu_weak_double(void) { return 0; }\n"},
     [("tests/gpu/gpu_copy_test.cpp:1: declares cdrom_state (defined in devices/cdrom/cdrom.c) itself",
       "copied tests/gpu/gpu_copy_test.cpp cdrom_state"),
      ("tests/gpu/gpu_copy_test.cpp:3: declares debug_server_armed (defined in debug/switches.c) itself",
       "copied tests/gpu/gpu_copy_test.cpp debug_server_armed"),
      ("tests/gpu/gpu_env.h:2: declares config_parse (defined in config/toml_reader.c) itself",
       "copied tests/gpu/gpu_env.h config_parse"),
      ("tests/gpu/gpu_weak_double.cpp:2: a weak name", "weak tests/gpu/gpu_weak_double.cpp gpu_weak_double")]),
    # Copies the scan once read past: a declaration of C linkage inside a
    # namespace (the same name as outside it; in a source and in a test), a
    # weak attribute that is not the first of its list, and an `extern` in a
    # member function defined in its class or in a lambda that initialises an
    # object at namespace scope.
    ({"gpu/gpu_c_names.cpp": 'namespace gpu {\nextern "C" {\nint config_parse(void);\n}\n}\n'
                             "int gpu_c_names() { return gpu::config_parse(); }\n",
      "tests/gpu/gpu_c_test.cpp": 'namespace gpu_test {\nextern "C" int config_parse(void);\n}\n'},
     [("gpu/gpu_c_names.cpp:3: declares config_parse (defined in config/toml_reader.c) itself",
       "copied gpu/gpu_c_names.cpp config_parse"),
      ("tests/gpu/gpu_c_test.cpp:2: declares config_parse (defined in config/toml_reader.c) itself",
       "copied tests/gpu/gpu_c_test.cpp config_parse")]),
    ({"gpu/gpu_weak_late.cpp": "__attribute__((used, weak)) int gpu_weak_f(void) { return 0; }\n"
                               "[[gnu::used, gnu::weak]] int gpu_weak_g(void);\n"
                               "int gpu_weak_h(void) __attribute__((noinline, __weak__));\n"},
     [("gpu/gpu_weak_late.cpp:1: a weak name (gpu_weak_f)", "weak gpu/gpu_weak_late.cpp gpu_weak_f"),
      ("gpu/gpu_weak_late.cpp:2: a weak name (gpu_weak_g)", "weak gpu/gpu_weak_late.cpp gpu_weak_g"),
      ("gpu/gpu_weak_late.cpp:3: a weak name (gpu_weak_h)", "weak gpu/gpu_weak_late.cpp gpu_weak_h")]),
    ({"gpu/gpu_member.cpp": "struct GpuReader {\n    int read() {\n        extern int cdrom_state;\n"
                            "        return cdrom_state;\n    }\n};\n",
      "gpu/gpu_first.cpp": "const int gpu_first = [] {\n    extern int debug_server_armed;\n"
                           "    return debug_server_armed;\n}();\n"},
     [("gpu/gpu_member.cpp:3: declares cdrom_state (defined in devices/cdrom/cdrom.c) itself",
       "copied gpu/gpu_member.cpp cdrom_state"),
      ("gpu/gpu_first.cpp:2: declares debug_server_armed (defined in debug/switches.c) itself",
       "copied gpu/gpu_first.cpp debug_server_armed")]),
    # A floor's own definition of a name a higher floor defines: an inline copy,
    # which the optimiser may leave without a symbol for the link to show, and
    # a plain one; a definition of internal linkage is no copy.
    ({"devices/sio/sio_inline.cpp": "inline int debug_server_poll(void) { return 0; }\n"
                                    "int sio_inline_poll(void) { return debug_server_poll(); }\n",
      "gpu/gpu_armed.cpp": "int debug_server_armed = 1;\n",
      "devices/cdrom/cdrom_quiet.cpp": "static int debug_server_poll(void) { return 0; }\n"
                                       "namespace { int debug_server_armed; }\n"
                                       "int cdrom_quiet(void) { return debug_server_poll() + debug_server_armed; }\n"},
     [("devices/sio/sio_inline.cpp:1: defines debug_server_poll, which debug/server.c of a higher floor defines too",
       "shadow devices/sio/sio_inline.cpp debug_server_poll"),
      ("gpu/gpu_armed.cpp:1: defines debug_server_armed, which debug/switches.c of a higher floor defines too",
       "shadow gpu/gpu_armed.cpp debug_server_armed")]),
    # The content replacement calling back into the renderer above it: an upward
    # call, and with the renderer's calls down a cycle the link cannot order.
    ({"content/session_sync.c": UPWARD_CONTENT_CALL},
     [("content/session_sync.c: uses renderer_draw", "call content/session_sync.c -> renderer/ renderer_draw"),
      ("content/libcontent.a (renderer_draw) -> renderer/librenderer.a (content_session_active) -> "
       "content/libcontent.a: ", "cycle content/libcontent.a renderer/librenderer.a"),
      ("content/session_sync.c:1: declares renderer_draw", "copied content/session_sync.c renderer_draw")]),
    # The configuration reading guest RAM of the machine core above it, which
    # reads its TOML through the configuration.
    ({"config/option_values.c": "int gte_fov(void);\nint option_value(void) { return gte_fov(); }\n"},
     [("config/option_values.c: uses gte_fov", "call config/option_values.c -> runtime/ gte_fov"),
      ("config/libconfig.a (gte_fov) -> runtime/libruntime.a (config_parse) -> config/libconfig.a: ",
       "cycle config/libconfig.a runtime/libruntime.a"),
      ("config/option_values.c:1: declares gte_fov", "copied config/option_values.c gte_fov")]),
    # Two peers of one floor calling each other: no call runs up, but the link
    # cannot order them.
    ({"content/overlay_note.c": '#include "overlay/loader.h"\nint content_note(void) { return overlay_loaded; }\n',
      "overlay/session_peek.c": '#include "content/session.h"\n'
                                "int overlay_peek(void) { return content_session_active; }\n"},
     [("content/libcontent.a (overlay_loaded) -> overlay/liboverlay.a (content_session_active) -> "
       "content/libcontent.a: ", "cycle content/libcontent.a overlay/liboverlay.a")]),
]


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


OBJECTS = {}  # (source, text) -> object file bytes


def build_libraries(root, tools, links):
    """Compiles each library's sources into CMake's object layout, archives them and writes
    the link lines."""
    build = os.path.join(root, "build")
    for archive, top in LIBRARIES.items():
        folder, name = os.path.split(archive)
        objects_dir = os.path.join(build, folder, "CMakeFiles", name[3:-2] + ".dir")
        sources = sorted(os.path.relpath(os.path.join(here, file), root)
                         for here, _, files in os.walk(os.path.join(root, top)) for file in files
                         if file.endswith(".c"))
        objects = []
        for source in sources:
            obj = os.path.join(objects_dir, os.path.relpath(source, folder) + ".o")
            os.makedirs(os.path.dirname(obj), exist_ok=True)
            with open(os.path.join(root, source)) as f:
                key = (source, f.read())
            if key not in OBJECTS:  # the same source compiles to the same object in every tree
                subprocess.run([tools.cc, "-c", "-I", root, os.path.join(root, source), "-o", obj], check=True)
                with open(obj, "rb") as f:
                    OBJECTS[key] = f.read()
            with open(obj, "wb") as f:
                f.write(OBJECTS[key])
            objects.append(obj)
        subprocess.run([tools.ar, "qc", os.path.join(build, archive), *objects], check=True)
    with open(os.path.join(build, "link_lines.txt"), "w") as f:
        f.writelines(f"{target}\t{folder}\t{linked}\n" for target, (folder, linked) in links.items())
    return build


def of_tests(line):
    return line.split(" ", 2)[1].startswith("tests/")


def write_baselines(root, lines):
    """Writes the floors' lines into their baseline and the tests' lines into theirs."""
    write_tree(root, {BASELINE: "".join(line + "\n" for line in lines if not of_tests(line)),
                      TESTS_BASELINE: "".join(line + "\n" for line in lines if of_tests(line))})


def read_baselines(root):
    lines = []
    for path in (BASELINE, TESTS_BASELINE):
        with open(os.path.join(root, path)) as f:
            lines += [line.rstrip("\n") for line in f if not line.startswith("#")]
    return lines


def make_tree(root, tools, changes, baseline=None):
    """Writes the clean tree with the changes ("link:<target>" keys change a link line,
    "build:<file>" keys write a file of the build dir)."""
    links = dict(LINKS, **{key[5:]: value for key, value in changes.items() if key.startswith("link:")})
    write_tree(root, dict(CLEAN, **{key: value for key, value in changes.items()
                                    if not key.startswith(("link:", "build:"))}))
    if baseline is not None:
        write_baselines(root, baseline)
    build = build_libraries(root, tools, links)
    write_tree(build, {key[6:]: value for key, value in changes.items() if key.startswith("build:")})
    return build


def run(root, build, tools, *extra):
    """Runs the check in this process (as its command line would) and returns its exit code and
    output; without a build dir it judges the includes only."""
    out, err = io.StringIO(), io.StringIO()
    with_build = ["--build", build, "--nm", tools.nm, "--ar", tools.ar] if build else []
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        code = check_include_arrows.main([CHECK, root, *with_build, *extra])
    return code, out.getvalue()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cc", default="cc")
    parser.add_argument("--ar", default="ar")
    parser.add_argument("--nm", default="nm")
    tools = parser.parse_args()
    failures = []

    with tempfile.TemporaryDirectory() as root:
        build = make_tree(root, tools, {})
        code, out = run(root, build, tools)
        if code != 0 or out:
            failures.append(f"clean tree: exit {code}, output {out!r}")

    # An archive an older layout left in the build folder (here the content
    # library of a tree whose content called the renderer) is not read when
    # build.ninja no longer makes it; without build.ninja it is.
    with tempfile.TemporaryDirectory() as old_root, tempfile.TemporaryDirectory() as root:
        old = make_tree(old_root, tools, {"content/session_sync.c": UPWARD_CONTENT_CALL})
        build = make_tree(root, tools, {})
        shutil.copy(os.path.join(old, "content", "libcontent.a"), os.path.join(build, "content", "libcontent_old.a"))
        code, out = run(root, build, tools)
        if code != 1 or "libcontent_old.a" not in out:
            failures.append(f"stale archive without build.ninja: exit {code}, output {out!r}")
        made = [os.path.relpath(os.path.join(here, name), build).replace(os.sep, "/")
                for here, _, files in os.walk(build) for name in files
                if name.endswith(".a") and name != "libcontent_old.a"]
        write_tree(build, {"build.ninja": "".join(f"build {lib}: CXX_STATIC_LIBRARY_LINKER a.o\n" for lib in made)})
        code, out = run(root, build, tools)
        if code != 0 or out:
            failures.append(f"stale archive beside build.ninja: exit {code}, output {out!r}")

    for changes, expected in UPWARD:
        name = ", ".join(changes)
        lines = sorted(line for _, line in expected)
        with tempfile.TemporaryDirectory() as root:
            build = make_tree(root, tools, changes)
            code, out = run(root, build, tools)
            found = out.splitlines()
            if code != 1 or len(found) != len(expected) or any(
                    sum(f.startswith(start) for f in found) != 1 for start, _ in expected):
                failures.append(f"{name}: exit {code}, output {out!r}")
            # The baseline lines admit exactly these findings, each in its own baseline, and
            # --write-baseline writes them there.
            if any(of_tests(line) for line in lines):
                write_tree(root, {BASELINE: "".join(line + "\n" for line in lines)})
                code, out = run(root, build, tools)
                if code != 1 or any(not any(f.startswith(start) for f in out.splitlines())
                                    for start, line in expected if of_tests(line)):
                    failures.append(f"{name}: the tests' lines in the floors' baseline: exit {code}, output {out!r}")
            write_baselines(root, lines)
            code, out = run(root, build, tools)
            if code != 0 or out:
                failures.append(f"{name} in the baselines as {lines!r}: exit {code}, output {out!r}")
            os.remove(os.path.join(root, BASELINE))
            os.remove(os.path.join(root, TESTS_BASELINE))
            code, _ = run(root, build, tools, "--write-baseline")
            written = read_baselines(root)
            if code != 0 or sorted(written) != lines:
                failures.append(f"{name}: --write-baseline exit {code}, wrote {written!r}")

    # A baseline line that no longer occurs fails, as does a new finding beside
    # the baseline's own lines.
    stale = ["call devices/sio/sio.c -> debug/ debug_server_poll",
             "cycle content/libcontent.a renderer/librenderer.a",
             "group host",
             "include devices/spu/spu.cpp -> host/frame/frame_counter.h",
             "link devices -> zendrel_debug",
             "standin devices/sio/sio_standin.c -> debug/ debug_server_poll",
             "copied tests/gpu/gpu_copy_test.cpp cdrom_state",
             "weak tests/gpu/gpu_weak_double.cpp gpu_weak_double"]
    for line in stale:
        with tempfile.TemporaryDirectory() as root:
            build = make_tree(root, tools, {}, baseline=[line])
            code, out = run(root, build, tools)
            found = out.splitlines()
            if code != 1 or len(found) != 1 or f'"{line}" no longer occurs' not in found[0]:
                failures.append(f"stale baseline line {line!r}: exit {code}, output {out!r}")
    # A weak name's line names it: one weak double swapped for another in the
    # same file fails as a new weak name and a line that no longer occurs.
    with tempfile.TemporaryDirectory() as root:
        build = make_tree(root, tools, {"tests/gpu/gpu_weak_double.cpp":
                                        "__attribute__((weak)) int gpu_weak_swapped(void) { return 1; }\n"},
                          baseline=["weak tests/gpu/gpu_weak_double.cpp gpu_weak_double"])
        code, out = run(root, build, tools)
        found = out.splitlines()
        if code != 1 or len(found) != 2 or not found[0].startswith("tests/gpu/gpu_weak_double.cpp:1: a weak name "
                                                                   "(gpu_weak_swapped)") \
                or '"weak tests/gpu/gpu_weak_double.cpp gpu_weak_double" no longer occurs' not in found[1]:
            failures.append(f"a weak double swapped for another: exit {code}, output {out!r}")
    with tempfile.TemporaryDirectory() as root:
        build = make_tree(root, tools, {**UPWARD[0][0], CALL_INTO_DEBUG[0]: CALL_INTO_DEBUG[1]},
                          baseline=sorted([UPWARD[0][1][0][1], CALL_INTO_DEBUG_COPY[1]]))
        code, out = run(root, build, tools)
        found = out.splitlines()
        if code != 1 or len(found) != 2 or not found[0].startswith("devices/sio/sio.c: uses debug_server_poll") \
                or not found[1].startswith(CALL_INTO_DEBUG_CYCLE[0]):
            failures.append(f"new call beside the baseline: exit {code}, output {out!r}")

    # Without a build dir only includes are judged: the baseline's call line
    # stands, and an upward include still fails.
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, tools, {CALL_INTO_DEBUG[0]: CALL_INTO_DEBUG[1]}, baseline=[stale[0], CALL_INTO_DEBUG_COPY[1]])
        code, out = run(root, None, tools)
        if code != 0 or out:
            failures.append(f"includes only, a call in the baseline: exit {code}, output {out!r}")
        write_tree(root, UPWARD[0][0])
        code, out = run(root, None, tools)
        if code != 1 or not out.startswith(UPWARD[0][1][0][0]):
            failures.append(f"includes only, an upward include: exit {code}, output {out!r}")

    # A link command in floor order, each library once, passes; so does a
    # floor probe's (its library whole, then the floors below).
    with tempfile.TemporaryDirectory() as root:
        build = make_tree(root, tools, {"build:build.ninja":
            "build zendrel: CXX_EXECUTABLE_LINKER__zendrel main.o\n"
            "  LINK_LIBRARIES = host/libhost.a debug/libzendrel_debug.a devices/libdevices.a trace/libtrace.a -ldl\n"
            "build floor_probes/floor_probe_devices: CXX_EXECUTABLE_LINKER__floor_probe_devices main.o\n"
            "  LINK_LIBRARIES = -Wl,--push-state,--whole-archive devices/libdevices.a -Wl,--pop-state "
            "trace/libtrace.a\n"})
        code, out = run(root, build, tools)
        if code != 0 or out:
            failures.append(f"link commands in floor order: exit {code}, output {out!r}")

    # A folder without a floor is named, not passed over.
    with tempfile.TemporaryDirectory() as root:
        build = make_tree(root, tools, {"netplay/peer.cpp": '#include "host/link.h"\n'})
        code, out = run(root, build, tools)
        if code != 1 or not out.startswith("netplay/peer.cpp: netplay/ has no floor"):
            failures.append(f"folder without a floor: exit {code}, output {out!r}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
