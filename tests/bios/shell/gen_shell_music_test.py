#!/usr/bin/env python3
"""The music data generator: the committed data file is what the generator
makes of the tune source; the ADPCM encoder's blocks decode near their input;
tunes that break the module's rules are refused."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "gen_shell_music"))
import gen_shell_music as g  # noqa: E402


def decode(block, prev):
    shift, f, out = block[0] & 0xF, block[0] >> 4, []
    k0, k1 = g.FILTERS[f]
    s1, s2 = prev
    for i in range(28):
        nib = (block[2 + i // 2] >> (4 * (i & 1))) & 0xF
        nib = nib - 16 if nib >= 8 else nib
        v = max(-32768, min(32767, ((nib << 12) >> shift) + ((s1 * k0 + s2 * k1 + 32) >> 6)))
        out.append(v)
        s2, s1 = s1, v
    return out, (s1, s2)


class GenShellMusic(unittest.TestCase):
    def test_committed_data_is_current(self):
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, "m.data")
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "gen_shell_music", "gen_shell_music.py"),
                            os.path.join(ROOT, "bios", "shell", "intro_tune.txt"), out], check=True)
            with open(out) as a, open(os.path.join(ROOT, "bios", "shell", "shell_music_tables.data")) as b:
                self.assertEqual(a.read(), b.read())

    def test_tables(self):
        t = g.period_table()
        self.assertEqual((t[0][0], t[0][12], t[0][35]), (856, 428, 113))
        self.assertEqual(len(t), 16)
        self.assertTrue(all(len(r) == 36 for r in t))
        self.assertLess(t[1][0], 856)
        self.assertGreater(t[15][0], 856)
        w = g.wave_table()
        self.assertEqual((w[0], w[16], len(w)), (0, 255, 32))

    def test_adpcm_decodes_near_its_input(self):
        for kind in ("sine", "triangle", "square"):
            data = g.adpcm_loop(g.waveform(kind))
            self.assertEqual(len(data) % 16, 0)
            self.assertEqual(data[1] & 0x04, 0x04)
            self.assertEqual(data[-15] & 0x03, 0x03)
            pcm = [int(round(p * 24000)) for p in g.waveform(kind)] * 4
            prev, worst = (0, 0), 0
            for b in range(len(data) // 16):
                out, prev = decode(data[16 * b:16 * b + 16], prev)
                worst = max(worst, max(abs(x - y) for x, y in zip(out, pcm[28 * b:28 * b + 28])))
            self.assertLess(worst, 2500, kind)

    def test_module_layout(self):
        with open(os.path.join(ROOT, "bios", "shell", "intro_tune.txt")) as f:
            m = g.build_module(f.read())
        self.assertEqual(m[1080:1084], b"HIT4")
        self.assertEqual(m[950], 5)
        self.assertEqual(list(m[952:957]), [0, 1, 2, 3, 4])
        self.assertLessEqual(len(m), 63868)
        for pat in range(1, 5):
            row = m[1084 + 1024 * pat + 16 * 59:1084 + 1024 * pat + 16 * 60]
            self.assertEqual(row, bytes(16), pat)

    def test_refusals(self):
        base = "sample 1 a sine 40 0\norder 0 1\n"
        bad = [base + "note 1 59 0 C-2 1\n",           # the held row starts a note
               base + "note 0 0 0 H-2 1\n",            # no such note
               base + "note 0 0 0 C-2 2\n",            # no such sample
               base + "phrase 0 0 1 60 4 C-2 D-2\n",   # past row 63
               "sample 1 a sine 40 0\norder " + " ".join(["0"] * 60) + "\n" +
               "".join("sample %d s%d square 40 0\n" % (i, i) for i in range(2, 32)) +
               "order " + " ".join(str(i) for i in range(60)) + "\n"]  # too big for the slot
        for text in bad:
            with self.assertRaises(g.TuneError):
                g.build_module(text)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
