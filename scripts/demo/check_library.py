#!/usr/bin/env python3
"""Checks a content library (default: content/demo) the way the program will
use it: every index list is there and readable, and every file that a page
composes from an entry's name exists, found the way the program's path
mapping finds it (either separator, GBK components decoded to UTF-8, exact
name, then ignoring letter case, then raw GBK bytes). It also checks the
formats: GBK text with CR LF line ends, RTF with code page 936, the 30
questions of every drill, the fields of every word unit, speed-reading
passages of more than 25 lines, the feedback sounds and the recordings.

Usage: check_library.py [--root DIR] [--no-recordings]
  --no-recordings  skip the MP3 files (before scripts/build-demo has run)
Exit status 0 when every check passed; the last line counts them.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

# The index lists, in the order the main frame reads them, with the page kind
# that opens their entries.
INDEX_LISTS = [
    ("listen\\listen.txt", "dictation"),
    ("listen\\Extensive.txt", "listening"),
    ("grammar\\knowledge.txt", "text:grammar"),
    ("grammar\\TEST.txt", "drill"),
    ("writing\\guider.tst", "text:writing"),
    ("writing\\sample.tst", "exercise:writing"),
    ("cloze\\guider.tst", "text:cloze"),
    ("cloze\\test.tst", "exercise:cloze"),
    ("reading\\type.tst", "text:reading"),
    ("reading\\speed.txt", "speed-groups"),
    ("reading\\group.tst", "text:reading"),
    ("reading\\tt.tst", "exercise:reading"),
    ("test\\test.txt", "paper"),
]

GUIDE_ITEMS = ["日程安排", "听力", "单词", "语法", "作文", "完形填空", "阅读理解", "真题训练"]
WORD_UNITS = ["Vexa_%d" % n for n in range(1, 94)]
REQUIRED_UNITS = WORD_UNITS  # the catalogue offers all 93
COMMITTED_LIMIT = 2 * 1024 * 1024
WINDOWS_BAD = set('\\/:*?"<>|')


def gbk(text):
    return text.encode("gbk")


class Checker:
    def __init__(self, root, recordings):
        self.root = root
        self.recordings = recordings
        self.passed = 0
        self.failed = 0
        self.notes = []

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print("FAIL: " + what)
        return ok

    def note(self, text):
        self.notes.append(text)

    # ---------------------------------------------------------- paths

    def map_path(self, program_path):
        """The file a program path names, as the program's path mapping finds
        it, or None when some component does not exist."""
        parts = [p for p in re.split(rb"[\\/]", program_path) if p]
        here = self.root
        for raw in parts:
            name = raw.decode("gbk")
            if name in ("..", "."):
                return None
            try:
                entries = os.listdir(here)
            except OSError:
                return None
            if name in entries:
                here = os.path.join(here, name)
                continue
            folded = [e for e in entries if e.casefold() == name.casefold()]
            if folded:
                here = os.path.join(here, folded[0])
                continue
            rawmatch = [e for e in entries if os.fsencode(e) == raw]
            if rawmatch:
                here = os.path.join(here, rawmatch[0])
                continue
            return None
        return here

    def file_of(self, program_path, what):
        path = self.map_path(gbk(program_path) if isinstance(program_path, str) else program_path)
        ok = path is not None and os.path.isfile(path)
        self.check(ok, "%s: %s is missing" % (what, program_path))
        return path if ok else None

    # ---------------------------------------------------------- text files

    def read_lines(self, path, what):
        """Lines by the index-list rules: LF ends a line, a CR before it is
        dropped, a last line without LF counts, a final LF adds nothing."""
        data = open(path, "rb").read()
        self.check(not data.startswith(b"\xef\xbb\xbf"), what + ": starts with a UTF-8 byte order mark")
        bare_lf = re.search(rb"(?<!\r)\n", data) is not None
        self.check(not bare_lf, what + ": has a line ended by a bare LF (Windows files end lines with CR LF)")
        self.check(data == b"" or data.endswith(b"\r\n"), what + ": last line has no line end")
        try:
            data.decode("gbk")
            self.check(True, "")
        except UnicodeDecodeError as e:
            self.check(False, "%s: not GBK text (%s)" % (what, e))
        lines = data.split(b"\n")
        if lines and lines[-1] == b"":
            lines.pop()
        return [l[:-1] if l.endswith(b"\r") else l for l in lines]

    def index_list(self, program_path, minimum=2):
        what = "index list " + program_path
        path = self.file_of(program_path, what)
        if path is None:
            return []
        entries = self.read_lines(path, what)
        self.check(len(entries) >= minimum, "%s: %d entries, want at least %d" % (what, len(entries), minimum))
        for e in entries:
            self.check(e != b"", what + ": has an empty entry")
            text = e.decode("gbk", "replace")
            self.check(not (set(text) & WINDOWS_BAD),
                       "%s: entry %r holds a character Windows file names cannot" % (what, text))
        return entries

    # ---------------------------------------------------------- RTF

    def rtf(self, program_path, what, min_paragraphs=1):
        path = self.file_of(program_path, what)
        if path is None:
            return None
        what = "%s %s" % (what, program_path)
        data = open(path, "rb").read()
        self.check(data.startswith(rb"{\rtf1\ansi\ansicpg936"),
                   what + ": does not start with {\\rtf1\\ansi\\ansicpg936")
        self.check(all(b < 0x80 for b in data), what + ": holds raw 8-bit bytes (Chinese is written as \\'xx)")
        text = data.decode("latin-1")
        depth = 0
        balanced = True
        i = 0
        while i < len(text):
            ch = text[i]
            if ch == "\\":
                i += 2
                continue
            if ch == "{":
                depth += 1
            elif ch == "}":
                depth -= 1
                if depth < 0:
                    balanced = False
            i += 1
        self.check(balanced and depth == 0, what + ": braces do not balance")
        # Every run of \'xx pairs is GBK.
        for run in re.findall(r"(?:\\'[0-9a-fA-F]{2})+", text):
            raw = bytes(int(h, 16) for h in re.findall(r"\\'([0-9a-fA-F]{2})", run))
            try:
                raw.decode("gbk")
            except UnicodeDecodeError:
                self.check(False, "%s: \\'xx bytes that are not GBK: %r" % (what, raw))
                break
        paragraphs = self.paragraph_texts(text)
        self.check(len([p for p in paragraphs if p.strip()]) >= min_paragraphs,
                   "%s: %d paragraphs with text, want at least %d"
                   % (what, len([p for p in paragraphs if p.strip()]), min_paragraphs))
        return paragraphs

    @staticmethod
    def paragraph_texts(rtf_text):
        """Rough plain text of each paragraph (for counting lines and words)."""
        body = rtf_text
        for dest in ("fonttbl", "colortbl"):
            body = re.sub(r"\{\\" + dest + r"(?:[^{}]|\{[^{}]*\})*\}", "", body)
        out = []
        for para in re.split(r"\\par\b|\\row\b", body):
            para = re.sub(r"(?:\\'[0-9a-fA-F]{2})+",
                          lambda m: bytes(int(h, 16) for h in re.findall(r"[0-9a-fA-F]{2}", m.group(0).replace("\\'", " ")))
                          .decode("gbk", "replace"), para)
            para = re.sub(r"\\[a-z]+-?\d* ?", "", para)
            para = para.replace("\\{", "{").replace("\\}", "}").replace("\\\\", "\\")
            para = re.sub(r"[{}\r\n]", "", para)
            out.append(para)
        return out

    # ---------------------------------------------------------- drills, words

    def drill(self, program_path):
        what = "drill " + program_path
        path = self.file_of(program_path, what)
        if path is None:
            return
        lines = self.read_lines(path, what)
        self.check(len(lines) == 180, "%s: %d lines, a drill has 180 (30 questions of 6 lines)" % (what, len(lines)))
        lines += [b""] * max(0, 180 - len(lines))
        for q in range(30):
            text, key, *options = lines[6 * q:6 * q + 6]
            self.check(text.strip() != b"", "%s: question %d has no text" % (what, q + 1))
            self.check(key.replace(b" ", b"") in (b"A", b"B", b"C", b"D"),
                       "%s: question %d has key %r" % (what, q + 1, key))
            self.check(all(o.strip() for o in options), "%s: question %d lacks an option" % (what, q + 1))

    @staticmethod
    def atoi(b):
        m = re.match(rb"[ \t\n\v\f\r]*([+-]?\d+)", b)
        return int(m.group(1)) if m else 0

    def word_unit(self, program_path):
        what = "word unit " + program_path
        path = self.file_of(program_path, what)
        if path is None:
            return
        lines = self.read_lines(path, what)
        pos = 0

        def take():
            nonlocal pos
            v = lines[pos] if pos < len(lines) else None
            pos += 1
            return v

        def phonetic_ok(p):
            # Font codes are ASCII; a word the list has no IPA for has none.
            return p is not None and all(0x20 <= b < 0x7f for b in p)

        first = take()
        count = max(0, self.atoi(first or b""))
        self.check(first is not None and first.strip().isdigit() and count > 0, what + ": bad word count %r" % first)
        for n in range(count):
            head, phon, d1, d2, d3, kline = (take() for _ in range(6))
            self.check(None not in (head, phon, d1, d2, d3, kline), "%s: word %d is cut short" % (what, n + 1))
            if kline is None:
                return
            self.check(head.strip() != b"" and d1.strip() != b"", "%s: word %d has no headword or meaning" % (what, n + 1))
            self.check(phonetic_ok(phon), "%s: word %d (%s): phonetic %r is not in font codes" % (what, n + 1, head, phon))
            self.check(kline.strip().isdigit(), "%s: word %d: bad related count %r" % (what, n + 1, kline))
            for k in range(max(0, self.atoi(kline))):
                r1, rp, r2 = take(), take(), take()
                self.check(None not in (r1, rp, r2), "%s: word %d: related entry %d is cut short" % (what, n + 1, k + 1))
                self.check(phonetic_ok(rp), "%s: word %d: related phonetic %r is not in font codes" % (what, n + 1, rp))
        self.check(pos == len(lines), "%s: %d lines after the last word" % (what, len(lines) - pos))

    # ---------------------------------------------------------- sounds

    def wav(self, name):
        path = self.file_of(name, "feedback sound")
        if path is None:
            return
        head = open(path, "rb").read(36)
        self.check(head[:4] == b"RIFF" and head[8:12] == b"WAVE" and head[20:22] == b"\x01\x00",
                   name + ": not a PCM WAV file")

    def mp3(self, program_path, what):
        if not self.recordings:
            return
        path = self.map_path(gbk(program_path))
        if not self.check(path is not None and os.path.isfile(path),
                          "%s: %s is missing (scripts/build-demo makes it)" % (what, program_path)):
            return
        data = open(path, "rb").read(4)
        self.check(data[:3] == b"ID3" or (len(data) >= 2 and data[0] == 0xFF and data[1] & 0xE0 == 0xE0),
                   program_path + ": not an MP3 file")
        self.check(os.path.getsize(path) > 10000, program_path + ": too short to be a recording")

    # ---------------------------------------------------------- the library

    def run(self):
        names = []  # every lesson name met, for the checks of the whole library
        for list_path, kind in INDEX_LISTS:
            minimum = 2
            entries = self.index_list(list_path, minimum)
            for raw in entries:
                n = raw.decode("gbk", "replace")
                names.append(n)
                if kind == "dictation":
                    self.mp3("listen\\" + n + ".mp3", "dictation recording")
                    self.rtf("listen//" + n + ".rtf", "dictation transcript")
                elif kind == "listening":
                    self.mp3("listen\\" + n + ".mp3", "extensive-listening recording")
                elif kind.startswith("text:"):
                    folder = kind.split(":")[1]
                    self.rtf(folder + "\\" + n + ".rtf", "lesson")
                elif kind.startswith("exercise:"):
                    folder = kind.split(":")[1]
                    self.rtf(folder + "\\" + n + ".rtf", "exercise lesson")
                    self.rtf(folder + "\\" + n + "_Ans.rtf", "answer key")
                elif kind == "drill":
                    self.drill("grammar\\" + n + ".tst")
                elif kind == "paper":
                    self.rtf("test\\" + n + ".rtf", "past paper")
                    self.mp3("test\\" + n + ".mp3", "past-paper recording")
                    self.rtf("test//" + n + "_Ans.rtf", "past-paper answer key")
                elif kind == "speed-groups":
                    for sub in self.index_list("reading\\" + n + ".txt"):
                        s = sub.decode("gbk", "replace")
                        names.append(s)
                        paragraphs = self.rtf("reading\\" + s + ".rtf", "speed-reading passage", min_paragraphs=30)
                        if paragraphs is not None:
                            words = sum(len(re.findall(r"[A-Za-z]+", p)) for p in paragraphs)
                            self.note("speed passage %r: %d paragraphs, %d words"
                                      % (s, len([p for p in paragraphs if p.strip()]), words))

        for item in GUIDE_ITEMS:
            self.rtf("guider\\" + item + ".rtf", "guide lesson")
        for unit in REQUIRED_UNITS:
            self.word_unit("words\\" + unit + ".zk")
        self.wav("excellnt.wav")
        self.wav("error.wav")

        self.check(any(n.endswith(" ") for n in names), "no lesson name with a trailing blank")
        self.check(any(all(ord(c) < 0x80 for c in n) for n in names), "no English lesson name")
        self.check(any(any(ord(c) >= 0x80 for c in n) for n in names), "no Chinese lesson name")
        self.check_folders()

    def check_folders(self):
        size = 0
        for dirpath, dirnames, filenames in os.walk(self.root):
            rel = os.path.relpath(dirpath, self.root)
            if rel.split(os.sep)[0].endswith("_Folder"):
                continue
            seen = {}
            for fn in dirnames + filenames:
                key = fn.casefold()
                self.check(key not in seen, "%s: %r and %r differ only in letter case (Windows cannot hold both)"
                           % (rel, seen.get(key), fn))
                seen[key] = fn
                try:
                    fn.encode("gbk")
                    self.check(True, "")
                except UnicodeEncodeError:
                    self.check(False, "%s: file name %r has characters outside GBK" % (rel, fn))
            for fn in filenames:
                if fn.endswith(".mp3") or (rel == "." and fn == "user.inf"):
                    continue
                size += os.path.getsize(os.path.join(dirpath, fn))
        self.check(size < COMMITTED_LIMIT, "library files other than recordings take %d bytes, over %d"
                   % (size, COMMITTED_LIMIT))
        self.note("library size without recordings: %d KB" % (size // 1024))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.join(REPO, "content", "demo"))
    ap.add_argument("--no-recordings", action="store_true")
    args = ap.parse_args()
    c = Checker(args.root, not args.no_recordings)
    if not os.path.isdir(args.root):
        print("check_library: %s is not a folder" % args.root)
        return 2
    c.run()
    for n in c.notes:
        print("note: " + n)
    print("check_library: %d passed, %d failed" % (c.passed, c.failed))
    return 0 if c.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
