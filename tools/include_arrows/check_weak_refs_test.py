#!/usr/bin/env python3
"""Runs check_weak_refs.py over small programs linked here: a program whose weak
references are all the toolchain's, or bound to a definition, passes; a C++
declaration of a C function, an int parameter where the owner takes a size_t,
a definition in an archive member nothing else pulls and a name no library
defines each fail, with their reason.

Usage: check_weak_refs_test.py [--cc <c compiler>] [--cxx <c++ compiler>] [--ar <ar>] [--nm <nm>]
"""

import argparse
import contextlib
import io
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_weak_refs  # noqa: E402

# The owners: one library of two members.
OWNER_C = "int owner_count(void) { return 3; }\n"
OWNER_CXX = ("#include <cstddef>\n"
             "int owner_text(char* buffer, std::size_t size) { return size > 0 && buffer ? 1 : 0; }\n"
             "int owner_unpulled(void) { return 5; }\n")

# The cases: name -> (the program's source, the fragment its finding holds, or
# None when it passes).
CASES = {
    "toolchain_only": ("int main() { return 0; }\n", None),
    "weak_bound": ("int owner_text(char*, unsigned long) __attribute__((weak));\n"
                   "int main() { char b[2]; return owner_text ? owner_text(b, 2) - 1 : 1; }\n", None),
    "c_linkage_declared_cxx": ("int owner_count() __attribute__((weak));\n"
                               "int main() { return owner_count ? owner_count() : 0; }\n",
                               "weak reference owner_count() never binds: the tree defines owner_count "),
    "int_for_size_t": ("int owner_text(char*, int) __attribute__((weak));\n"
                       "int main() { char b[2]; return owner_text ? owner_text(b, 2) : 0; }\n",
                       "weak reference owner_text(char*, int) never binds: the tree defines "
                       "owner_text(char*, unsigned long)"),
    "member_not_pulled": ("int owner_unpulled() __attribute__((weak));\n"
                          "int main() { return owner_unpulled ? owner_unpulled() : 0; }\n",
                          "weak reference owner_unpulled() stays unresolved: "),
    "nobody_defines": ("int nobody_defines_this() __attribute__((weak));\n"
                       "int main() { return nobody_defines_this ? nobody_defines_this() : 0; }\n",
                       "weak reference nobody_defines_this() stays unresolved: no library defines it"),
}


def run(args, cwd):
    subprocess.run(args, cwd=cwd, check=True, capture_output=True)


def check(nm, program, library):
    out = io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
        rc = check_weak_refs.main(["check_weak_refs.py", program, "--lib", library, "--nm", nm])
    return rc, out.getvalue()


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--cc", default="cc")
    parser.add_argument("--cxx", default="c++")
    parser.add_argument("--ar", default="ar")
    parser.add_argument("--nm", default="nm")
    args = parser.parse_args(argv[1:])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, text in (("owner_c.c", OWNER_C), ("owner_cxx.cpp", OWNER_CXX)):
            with open(os.path.join(work, name), "w") as f:
                f.write(text)
        run([args.cc, "-c", "-O1", "owner_c.c", "-o", "owner_c.o"], work)
        run([args.cxx, "-c", "-O1", "owner_cxx.cpp", "-o", "owner_cxx.o"], work)
        run([args.ar, "rcs", "libowner.a", "owner_c.o", "owner_cxx.o"], work)
        library = os.path.join(work, "libowner.a")
        for name, (source, expected) in CASES.items():
            with open(os.path.join(work, name + ".cpp"), "w") as f:
                f.write(source)
            # Every program links the library; "weak_bound" also links the
            # owner's object itself, as a program whose owner is in the link.
            objects = ["owner_cxx.o"] if name == "weak_bound" else []
            run([args.cxx, "-O1", name + ".cpp", *objects, "libowner.a", "-o", name], work)
            rc, text = check(args.nm, os.path.join(work, name), library)
            if expected is None:
                if rc != 0:
                    failures.append(f"{name}: expected to pass, got {rc}:\n{text}")
            elif rc != 1 or expected not in text:
                failures.append(f"{name}: expected a failure naming \"{expected}\", got {rc}:\n{text}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES) - len(failures)} of {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
