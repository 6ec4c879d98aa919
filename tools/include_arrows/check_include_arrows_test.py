#!/usr/bin/env python3
"""Runs check_include_arrows.py over small source trees made here: a tree whose
arrows all run down passes, and each upward include added to it is reported
with its file and line."""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_include_arrows.py")

# Files whose includes are all allowed.
CLEAN = {
    "host/frame/host_frame.cpp": '#include "host/frame/host_frame.h"\n#include "gpu/gpu_display.h"\n'
                                 '#include "devices/sio/sio.h"\n#include "runtime/cpu/cycles.h"\n',
    "devices/cdrom/cdrom_runtime_services.h": '#include "host/frame/frame_counter.h"\n',
    "gpu/neighbour_services.h": '#include "host/frame/frame_counter.h"\n',
    "runtime/services/device_services.h": '#include "gpu/gpu_state.h"\n#include "devices/spu/spu.h"\n',
    "runtime/irq/dma.cpp": '#include "runtime/services/device_services.h"\n#include <vector>\n',
    "config/game_loader.cpp": '#include "platform/host_paths.h"\n#include "config/bios_rom.h"\n',
    "bios/kernel/a.cpp": '#include "runtime/cpu/translated_kit.h"\n#include "devices/cdrom/cdrom.h"\n',
    "tests/host/frame/host_frame_test.cpp": '#include "host/frame/host_frame.h"\n',
    "bench/host/host_frame_bench.cpp": '#include "host/frame/host_frame.h"\n',
    "gpu/notes.txt": '#include "host/frame/host_frame.h"\n',
}

# One upward include each: (file, text, line the check must name).
UPWARD = [
    ("config/game_tables.cpp", '#include "config/x.h"\n#include "host/launcher/launcher.h"\n', 2),
    ("runtime/gte/gte.cpp", '#include "gpu/ws_prims.h"\n', 1),
    ("runtime/irq/timers.cpp", '  #  include "devices/cdrom/cdrom_debug.h"\n', 1),
    ("config/guest_memory.h", '#pragma once\n#include "runtime/memory/memory.h"\n', 2),
    ("devices/spu/spu.cpp", '#include "host/frame/frame_counter.h"\n', 1),
    ("gpu/gpu_display.h", '#include "host/present/window_cadence.h"\n', 1),
    ("bios/kernel/b.cpp", '#include "host/startup/startup.h"\n', 1),
    ("tools/mkdisc/mkdisc.cpp", '#include "host/savestate/savestate.h"\n', 1),
    ("devices/disc/host_service.h", '#include "host/startup/port_ini.h"\n', 1),
    ("platform/clock.h", '#include "config/x.h"\n#include "runtime/cpu/cycles.h"\n', 2),
]


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


def run(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return done.returncode, done.stdout


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, CLEAN)
        code, out = run(root)
        if code != 0 or out:
            failures.append(f"clean tree: exit {code}, output {out!r}")
    for rel, text, line in UPWARD:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, dict(CLEAN, **{rel: text}))
            code, out = run(root)
            lines = out.splitlines()
            if code != 1 or len(lines) != 1 or not lines[0].startswith(f"{rel}:{line}: "):
                failures.append(f"{rel}: exit {code}, output {out!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
