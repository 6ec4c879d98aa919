#!/usr/bin/env python3
"""The cube-model generator: the committed data file is what the generator
makes; models whose corners could reach the viewer's plane are refused; the
faces, corners and normals agree."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOL = os.path.join(ROOT, "tools", "gen_shell_scene", "gen_shell_scene.py")
sys.path.insert(0, os.path.dirname(TOOL))
import gen_shell_scene as g  # noqa: E402


class GenShellScene(unittest.TestCase):
    def run_tool(self, *args):
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, "cube.data")
            r = subprocess.run([sys.executable, TOOL, *args, out], capture_output=True, text=True)
            text = open(out).read() if os.path.exists(out) else None
            return r, text

    def test_committed_data_is_current(self):
        r, text = self.run_tool()
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(ROOT, "bios", "shell", "shell_cube.data")) as f:
            self.assertEqual(text, f.read())

    def test_depth_limit(self):
        cases = [
            (["--half", "960"], 0),                           # 1662.7 pixels at most
            (["--half", "961"], 1),                           # 1664.5: refused
            (["--half", "96", "--scale", "0x11000000"], 1),  # scaled 17 times: refused
            (["--half", "96", "--scale", "0x08000000"], 0),
        ]
        for args, rc in cases:
            with self.subTest(args=args):
                r, text = self.run_tool(*args)
                self.assertEqual(r.returncode, rc, r.stderr)
                if rc:
                    self.assertIn("not below 1664", r.stderr)
                    self.assertIsNone(text)

    def test_faces_are_around_their_corners(self):
        corners = g.corners(1)
        for face, normal in g.FACES:
            # Consecutive corners differ in one coordinate: listed around the face.
            for i in range(4):
                a, b = corners[face[i]], corners[face[(i + 1) % 4]]
                self.assertEqual(sum(x != y for x, y in zip(a, b)), 1, face)
            for k in face:
                self.assertEqual(sum(c * n for c, n in zip(corners[k], normal)), 1)
        self.assertEqual(g.FACES[0][1], (0, 0, 1))


if __name__ == "__main__":
    unittest.main()
