#!/usr/bin/env python3
"""Writes a content library of N entries for timing `dravik-check library`:
every index list is there; the entries are spread over text lessons, exercise
lessons with answer keys and drills, each with its files; 93 word units and
the two feedback sounds. No recordings (time the check with --no-lengths).
    bench/library/make_check_library.py N DIR
"""
import os
import sys

n, root = int(sys.argv[1]), sys.argv[2]
lists = {
    "listen/listen.txt": None, "listen/Extensive.txt": None,
    "grammar/knowledge.txt": "text", "grammar/TEST.txt": "drill",
    "writing/guider.tst": None, "writing/sample.tst": None,
    "cloze/guider.tst": None, "cloze/test.tst": "exercise",
    "reading/type.tst": "text", "reading/speed.txt": None,
    "reading/group.tst": None, "reading/tt.tst": None, "test/test.txt": None,
}
for d in ("guider", "listen", "words", "grammar", "reading", "cloze", "writing", "test"):
    os.makedirs(os.path.join(root, d), exist_ok=True)
rtf = b"{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\f0 %s\\par " + "课文".encode("gbk") + b"\\par}"
drill = b"".join(b"Q%d ______ .\r\nA\r\nA. a\r\nB. b\r\nC. c\r\nD. d\r\n" % i for i in range(1, 31))
kinds = [k for k in lists.values() if k]
per = {k: n // len(kinds) + (1 if i < n % len(kinds) else 0) for i, k in enumerate(kinds)}
for path, kind in lists.items():
    names = []
    if kind:
        folder = path.split("/")[0]
        for i in range(per[kind]):
            name = ("%s 第%d课" % (folder, i)).encode("gbk")
            names.append(name)
            base = os.path.join(root, folder, name.decode("gbk"))
            if kind == "drill":
                open(base + ".tst", "wb").write(drill)
            else:
                open(base + ".rtf", "wb").write(rtf % name)
                if kind == "exercise":
                    open(base + "_Ans.rtf", "wb").write(rtf % b"answers")
    open(os.path.join(root, path), "wb").write(b"".join(x + b"\r\n" for x in names))
for item in ("听力", "单词", "语法", "作文", "完形填空", "阅读理解", "真题训练", "日程安排"):
    open(os.path.join(root, "guider", item + ".rtf"), "wb").write(rtf % b"guide")
unit = b"1\r\nword\r\nw\r\nn. x\r\nexample\r\nmeaning\r\n0\r\n"
for u in range(1, 94):
    open(os.path.join(root, "words", "Vexa_%d.zk" % u), "wb").write(unit)
for s in ("excellnt.wav", "error.wav"):
    open(os.path.join(root, s), "wb").write(b"RIFF")
