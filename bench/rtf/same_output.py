#!/usr/bin/env python3
"""Checks that two builds of dravik-rtf give the same bytes on the same files.

  bench/rtf/same_output.py OLD_TOOL NEW_TOOL [FILE_OR_DIR ...] [--mutants N] [--modes text,html]

Each RTF file given (a folder: every *.rtf under it) is read by both tools in
each mode, and so are N mutated copies of each file (made from a fixed seed,
so that a run can be repeated): bytes flipped to RTF's own signs, spans cut,
doubled or truncated, control words thrown in. Prints each file whose output,
exit status or error text differs, and a count; exits 1 when any differs.
Files over 4 MB are read in text mode only and get no mutants. A file that
differs is kept, in a folder of its own under the temporary folder.
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile

WORDS = [b"\\par ", b"\\cell ", b"\\row ", b"\\trowd ", b"\\intbl ", b"\\pard ", b"\\plain ",
         b"\\u-3912?", b"\\u20013 ", b"\\uc0 ", b"\\uc2 ", b"\\bin3 ", b"\\'ff", b"\\'b0\\'a1",
         b"\\'8", b"{\\*\\x ", b"{\\pntext ", b"{\\listtext ", b"\\f1 ", b"\\f99 ", b"\\fs0 ",
         b"\\b ", b"\\b0 ", b"\\v ", b"\\v0 ", b"\\line ", b"\\tab ", b"{\\fonttbl{\\f5\\fcharset134 x;}}",
         b"{\\colortbl;\\red1;}", b"{\\pict\\pngblip 89504e", b"\\ls1\\ilvl2 ", b"{\\footnote x}",
         b"\\chftn ", b"{\\field{\\*\\fldinst x}{\\fldrslt y}}", b"\\upr{a}{\\*\\ud{b}}", b"\\~", b"\\-",
         b"\\_", b"\\\r\n", b"\\{", b"\\}", b"\\\\", b"\\ansicpg1252 ", b"\\ansicpg936 ", b"\\mac ",
         b"\\nesttableprops ", b"\\nestcell ", b"\\nestrow ", b"\\cellx100 ", b"\\u65533 ", b"\\u8232 ",
         b"\\u65532 ", b"\\u8233 ", b"\\'a1\\'", b"\\'0d", b"\\'00", b"{", b"}", b"\\"]
SIGNS = b"{}\\'*; 0123456789-abcxuv\r\n\x00\x80\xff"


def mutate(data: bytes, rnd: random.Random) -> bytes:
    b = bytearray(data)
    for _ in range(rnd.randint(1, 6)):
        if not b:
            b += rnd.choice(WORDS)
            continue
        at = rnd.randrange(len(b))
        kind = rnd.randrange(6)
        if kind == 0:
            b[at] = rnd.choice(SIGNS)
        elif kind == 1:
            b[at:at] = rnd.choice(WORDS)
        elif kind == 2:
            del b[at:at + rnd.randint(1, 64)]
        elif kind == 3:
            n = rnd.randint(1, 256)
            b[at:at] = b[at:at + n]
        elif kind == 4:
            del b[at:]
        else:
            b[at:at] = bytes(rnd.randrange(256) for _ in range(rnd.randint(1, 8)))
    return bytes(b)


def run(tool, mode, path):
    try:
        p = subprocess.run([tool, "--" + mode, path], capture_output=True, timeout=120,
                           env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
        return p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        return "timeout", b"", b""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("paths", nargs="*")
    ap.add_argument("--mutants", type=int, default=6)
    ap.add_argument("--modes", default="text,html")
    ap.add_argument("--seed", type=int, default=20)
    a = ap.parse_args()
    files = []
    for p in a.paths:
        if os.path.isdir(p):
            for root, _, names in os.walk(p):
                files += [os.path.join(root, n) for n in sorted(names) if n.lower().endswith(".rtf")]
        else:
            files.append(p)
    modes = a.modes.split(",")
    rnd = random.Random(a.seed)
    checked = differ = 0
    kept = None  # the folder of the files that differ, made for the first
    with tempfile.TemporaryDirectory() as tmp:
        for f in files:
            data = open(f, "rb").read()
            big = len(data) > 4 << 20
            cases = [(f, data)]
            if not big:
                for k in range(a.mutants):
                    cases.append((f"{f} (mutant {k})", mutate(data, rnd)))
            for name, content in cases:
                path = os.path.join(tmp, "case.rtf")
                with open(path, "wb") as out:
                    out.write(content)
                for mode in (["text"] if big else modes):
                    checked += 1
                    if run(a.old, mode, path) != run(a.new, mode, path):
                        differ += 1
                        if kept is None:
                            kept = tempfile.mkdtemp(prefix="same_output_")
                        keep = os.path.join(kept, f"differs_{differ}.rtf")
                        with open(keep, "wb") as out:
                            out.write(content)
                        print(f"differs: {name} --{mode} (kept as {keep})", flush=True)
    print(f"{checked} runs on {len(files)} files and their mutants: {differ} differ")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
