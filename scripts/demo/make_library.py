#!/usr/bin/env python3
"""Writes the demo content library content/demo/ from the texts kept beside
this script (texts_*.py, UTF-8).

Everything the program reads is written as a Windows library would hold it:
index lists, drills and word lists as GBK text with CR LF line ends, lessons
as RTF with code page 936 whose Chinese characters are \\'xx pairs of GBK
bytes. File and folder names are UTF-8, which is what the program's path
mapping turns a GBK path into on Linux.

The recordings are not written here: this script writes one SSML script per
recording into scripts/demo/speech/ with a manifest, and scripts/build-demo
speaks them with espeak-ng and encodes them with lame.

Usage: make_library.py [--root DIR] [--rtf-writer PATH]
  --root        default: content/demo of this repository
  --rtf-writer  the built dravik-rtf tool: the lessons go through the program's
                own RTF reader and writer. The committed library was made with
                --rtf-writer build/tools/dravik-rtf/dravik-rtf.
"""
import argparse
import subprocess
import tempfile
import os
import re
import sys
from xml.sax.saxutils import escape as xml_escape

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the texts folder free of caches

import texts_guide  # noqa: E402
import texts_lessons  # noqa: E402
import texts_listening  # noqa: E402
import texts_drills  # noqa: E402
import make_words  # noqa: E402
import texts_speed  # noqa: E402

CRLF = "\r\n"

# ---------------------------------------------------------------- plain text


def gbk(text):
    """GBK bytes of text; a character outside the code page is an error here,
    not a question mark in the library."""
    try:
        return text.encode("gbk")
    except UnicodeEncodeError as e:
        bad = text[e.start:e.end]
        raise SystemExit("not in GBK: %r in %r" % (bad, text[max(0, e.start - 20):e.end + 20]))


def text_file(lines):
    """One field per line, CR LF after every line, as Windows tools write it."""
    for line in lines:
        if "\n" in line or "\r" in line:
            raise SystemExit("line break inside a field: %r" % line)
    return gbk("".join(line + CRLF for line in lines))


# ---------------------------------------------------------------- RTF

RTF_HEAD = (
    r"{\rtf1\ansi\ansicpg936\deff0"
    r"{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}}"
    r"{\colortbl ;\red0\green0\blue0;\red192\green0\blue0;\red0\green64\blue160;\red0\green120\blue60;}"
)
# Colour indices of the table above.
BLACK, RED, BLUE, GREEN = 1, 2, 3, 4
BODY_SIZE = 21  # half-points: 10.5 pt, the usual Chinese body size
TABLE_WIDTH = 8400  # twips

INLINE = re.compile(r"(\*\*.+?\*\*|\[\[.+?\]\]|\{\{.+?\}\}|~~.+?~~|<<.+?>>)")


def rtf_escape(text):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ch == "\t":
            out.append("\\tab ")
        elif ord(ch) < 0x80:
            out.append(ch)
        else:
            out.append("".join("\\'%02x" % b for b in gbk(ch)))
    return "".join(out)


def rtf_inline(text):
    """Inline marks: **bold**, [[red]], {{blue}}, <<green>>, ~~underline~~."""
    parts = []
    for piece in INLINE.split(text):
        if not piece:
            continue
        inner = piece[2:-2]
        if piece.startswith("**") and piece.endswith("**"):
            parts.append(r"{\b " + rtf_escape(inner) + "}")
        elif piece.startswith("[["):
            parts.append(r"{\cf%d " % RED + rtf_escape(inner) + "}")
        elif piece.startswith("{{"):
            parts.append(r"{\cf%d " % BLUE + rtf_escape(inner) + "}")
        elif piece.startswith("<<"):
            parts.append(r"{\cf%d " % GREEN + rtf_escape(inner) + "}")
        elif piece.startswith("~~"):
            parts.append(r"{\ul " + rtf_escape(inner) + "}")
        else:
            parts.append(rtf_escape(piece))
    return "".join(parts)


def rtf_table(rows):
    cols = max(len(r) for r in rows)
    width = TABLE_WIDTH // cols
    border = r"\clbrdrt\brdrs\brdrw10 \clbrdrl\brdrs\brdrw10 \clbrdrb\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 "
    out = []
    for n, row in enumerate(rows):
        row = row + [""] * (cols - len(row))
        defs = "".join(border + r"\cellx%d" % (width * (i + 1)) for i in range(cols))
        cells = []
        for cell in row:
            body = rtf_inline(cell)
            if n == 0:
                body = r"{\b " + body + "}"
            cells.append(body + r"\cell ")
        out.append(r"\trowd\trgaph108\trleft0" + defs + CRLF
                   + r"\pard\intbl " + "".join(cells) + r"\row" + CRLF)
    return "".join(out) + r"\pard" + CRLF


def rtf_document(markup):
    """RTF of a lesson written in a small line markup:
    "# title" (centred, large, bold, blue), "## heading" (bold, blue),
    "> line" (indented), "| a | b |" lines (a table; the first row is the
    header), an empty line (an empty paragraph), anything else a paragraph."""
    body = []
    lines = markup.strip("\n").split("\n")
    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        if line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                rows.append([c.strip() for c in lines[i].strip().strip("|").split("|")])
                i += 1
            body.append(rtf_table(rows))
            continue
        if line.startswith("# "):
            body.append(r"\pard\qc\sb120\sa120{\b\fs32\cf%d " % BLUE + rtf_inline(line[2:]) + r"}\par" + CRLF)
        elif line.startswith("## "):
            body.append(r"\pard\sb120{\b\fs24\cf%d " % BLUE + rtf_inline(line[3:]) + r"}\par" + CRLF)
        elif line.startswith("> "):
            body.append(r"\pard\li420 " + rtf_inline(line[2:]) + r"\par" + CRLF)
        else:
            body.append(r"\pard\sa60 " + rtf_inline(line) + r"\par" + CRLF)
        i += 1
    head = RTF_HEAD + CRLF + r"\viewkind4\uc1\pard\lang2052\f0\fs%d " % BODY_SIZE + CRLF
    return through_writer((head + "".join(body) + "}" + CRLF).encode("ascii"))


# The project's RTF tool (dravik-rtf), when given: every lesson is read by
# the program's reader and written by its writer, as the program saves it.
RTF_WRITER = None


def through_writer(rtf):
    if not RTF_WRITER:
        return rtf
    with tempfile.NamedTemporaryFile(suffix=".rtf", delete=False) as f:
        f.write(rtf)
        name = f.name
    try:
        out = subprocess.run([RTF_WRITER, "--roundtrip", name], check=True, capture_output=True).stdout
    finally:
        os.remove(name)
    return out


def markup_to_plain(markup):
    """The words of a markup text without its marks (for speech)."""
    out = []
    for line in markup.strip("\n").split("\n"):
        line = re.sub(r"^(# |## |> )", "", line)
        line = re.sub(r"\*\*|\[\[|\]\]|\{\{|\}\}|~~|<<|>>", "", line)
        out.append(line)
    return "\n".join(out)


# ---------------------------------------------------------------- speech

VOICES = {"N": None, "M": "male", "W": "female"}


def ssml(parts):
    """SSML for espeak-ng from a list of (speaker, text) and ("pause", seconds)."""
    out = ["<speak>"]
    for kind, value in parts:
        if kind == "pause":
            out.append('<break time="%dms"/>' % int(value * 1000))
            continue
        gender = VOICES[kind]
        text = xml_escape(value)
        if gender:
            out.append('<voice gender="%s">%s</voice>' % (gender, text))
        else:
            out.append(text)
    out.append("</speak>")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------- the library


class Library:
    def __init__(self, root):
        self.root = root
        self.written = set()
        self.speech = []  # (output path relative to root, ssml text, words per minute)

    def put(self, rel, data):
        rel = rel.replace("\\", "/")
        if rel in self.written:
            raise SystemExit("written twice: " + rel)
        self.written.add(rel)
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old != data:
            tmp = path + ".tmp"
            with open(tmp, "wb") as f:
                f.write(data)
            os.replace(tmp, path)

    def index(self, rel, names):
        self.put(rel, text_file(names))

    def rtf(self, rel, markup):
        self.put(rel, rtf_document(markup))

    def recording(self, rel, parts, wpm):
        for kind, value in parts:
            if kind != "pause" and any(ord(ch) >= 0x80 for ch in value):
                raise SystemExit("the English voice cannot speak %r (%s)" % (value, rel))
        self.speech.append((rel.replace("\\", "/"), ssml(parts), wpm))


def drill_lines(questions):
    if len(questions) != 30:
        raise SystemExit("a drill has 30 questions, got %d" % len(questions))
    lines = []
    for n, (text, key, a, b, c, d) in enumerate(questions, 1):
        if key not in ("A", "B", "C", "D"):
            raise SystemExit("bad key %r in question %d" % (key, n))
        lines += ["%d. %s" % (n, text), key, "A. " + a, "B. " + b, "C. " + c, "D. " + d]
    return lines


def word_unit_lines(words):
    lines = [str(len(words))]
    for w in words:
        head, phon, d1, d2, d3, related = w
        if any(ord(ch) >= 0x80 or ord(ch) < 0x20 for ch in phon):
            raise SystemExit("phonetic field must be font codes (ASCII): %r" % phon)
        lines += [head, phon, d1, d2, d3, str(len(related))]
        for r1, rp, r2 in related:
            if any(ord(ch) >= 0x80 for ch in rp):
                raise SystemExit("phonetic field must be font codes (ASCII): %r" % rp)
            lines += [r1, rp, r2]
    return lines


def build(lib):
    # Guide folder: eight fixed lessons named by the guide items.
    for name, markup in texts_guide.LESSONS:
        lib.rtf("guider\\" + name + ".rtf", markup)

    # Listening: dictation lessons (recording + transcript) and extensive listening.
    lib.index("listen\\listen.txt", [d["name"] for d in texts_listening.DICTATION])
    for d in texts_listening.DICTATION:
        lib.rtf("listen\\" + d["name"] + ".rtf", d["transcript"])
        parts = [("N", d["title"]), ("pause", 1.5)]
        for sentence in d["sentences"]:
            parts += [("N", sentence), ("pause", 2.0)]
        lib.recording("listen\\" + d["name"] + ".mp3", parts, d["wpm"])
    lib.index("listen\\Extensive.txt", [e["name"] for e in texts_listening.EXTENSIVE])
    for e in texts_listening.EXTENSIVE:
        lib.recording("listen\\" + e["name"] + ".mp3", e["speech"], e["wpm"])

    # Grammar: knowledge points and drills.
    lib.index("grammar\\knowledge.txt", [n for n, _ in texts_lessons.GRAMMAR_KNOWLEDGE])
    for name, markup in texts_lessons.GRAMMAR_KNOWLEDGE:
        lib.rtf("grammar\\" + name + ".rtf", markup)
    lib.index("grammar\\TEST.txt", [n for n, _ in texts_drills.DRILLS])
    for name, questions in texts_drills.DRILLS:
        lib.put("grammar\\" + name + ".tst", text_file(drill_lines(questions)))

    # Writing: key points (text page) and model essays (exercise page with key).
    lib.index("writing\\guider.tst", [n for n, _ in texts_lessons.WRITING_GUIDE])
    for name, markup in texts_lessons.WRITING_GUIDE:
        lib.rtf("writing\\" + name + ".rtf", markup)
    lib.index("writing\\sample.tst", [n for n, _, _ in texts_lessons.WRITING_SAMPLES])
    for name, task, key in texts_lessons.WRITING_SAMPLES:
        lib.rtf("writing\\" + name + ".rtf", task)
        lib.rtf("writing\\" + name + "_Ans.rtf", key)

    # Cloze: knowledge points and practice with keys.
    lib.index("cloze\\guider.tst", [n for n, _ in texts_lessons.CLOZE_GUIDE])
    for name, markup in texts_lessons.CLOZE_GUIDE:
        lib.rtf("cloze\\" + name + ".rtf", markup)
    lib.index("cloze\\test.tst", [n for n, _, _ in texts_lessons.CLOZE_PRACTICE])
    for name, text, key in texts_lessons.CLOZE_PRACTICE:
        lib.rtf("cloze\\" + name + ".rtf", text)
        lib.rtf("cloze\\" + name + "_Ans.rtf", key)

    # Reading: by type, speed training (two-level), sense groups, practice.
    lib.index("reading\\type.tst", [n for n, _ in texts_lessons.READING_TYPES])
    for name, markup in texts_lessons.READING_TYPES:
        lib.rtf("reading\\" + name + ".rtf", markup)
    lib.index("reading\\speed.txt", [g for g, _ in texts_speed.GROUPS])
    for group, passages in texts_speed.GROUPS:
        lib.index("reading\\" + group + ".txt", [n for n, _ in passages])
        for name, markup in passages:
            lib.rtf("reading\\" + name + ".rtf", markup)
    lib.index("reading\\group.tst", [n for n, _ in texts_lessons.SENSE_GROUPS])
    for name, markup in texts_lessons.SENSE_GROUPS:
        lib.rtf("reading\\" + name + ".rtf", markup)
    lib.index("reading\\tt.tst", [n for n, _, _ in texts_lessons.READING_PRACTICE])
    for name, text, key in texts_lessons.READING_PRACTICE:
        lib.rtf("reading\\" + name + ".rtf", text)
        lib.rtf("reading\\" + name + "_Ans.rtf", key)

    # Words: the 93 units Vexa_<n>, made from the CET-4 word list.
    files, dropped = make_words.unit_files()
    for rel, data in sorted(files.items()):
        lib.put(rel, data)
    if dropped:
        print("make_library: %d characters of the word list left out (not in GBK)" % dropped, file=sys.stderr)

    # Past papers: paper, recording, answer key.
    lib.index("test\\test.txt", [p["name"] for p in texts_listening.PAPERS])
    for p in texts_listening.PAPERS:
        lib.rtf("test\\" + p["name"] + ".rtf", p["paper"])
        lib.rtf("test\\" + p["name"] + "_Ans.rtf", p["key"])
        lib.recording("test\\" + p["name"] + ".mp3", p["speech"], p["wpm"])


def write_speech(lib, speech_dir):
    """One SSML file per recording and a manifest: output path, SSML file,
    words per minute, separated by tabs, one recording a line (UTF-8, LF)."""
    os.makedirs(speech_dir, exist_ok=True)
    manifest = []
    keep = {"manifest.tsv"}
    for n, (rel, text, wpm) in enumerate(lib.speech, 1):
        name = "rec%02d.ssml" % n
        keep.add(name)
        path = os.path.join(speech_dir, name)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
        manifest.append("%s\t%s\t%d\n" % (rel, name, wpm))
    for stale in set(os.listdir(speech_dir)) - keep:
        os.remove(os.path.join(speech_dir, stale))
    text = "# output (below the library root)\tSSML script\twords per minute\n" + "".join(manifest)
    path = os.path.join(speech_dir, "manifest.tsv")
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old != text:  # unchanged files keep their times, so build-demo remakes nothing
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


# Files in the library that this script does not write but that belong there.
OTHER_FILES = {"README.txt", "LICENSE-ECDICT.txt", "excellnt.wav", "error.wav"}


def report_strays(lib):
    strays = []
    generated = {rel for rel, _, _ in lib.speech}
    for dirpath, dirnames, filenames in os.walk(lib.root):
        for fn in filenames:
            rel = os.path.relpath(os.path.join(dirpath, fn), lib.root).replace(os.sep, "/")
            if rel in lib.written or rel in generated or rel in OTHER_FILES:
                continue
            if rel == "user.inf" or rel.split("/")[0].endswith("_Folder"):
                continue  # a user's data from running the program
            strays.append(rel)
    for rel in sorted(strays):
        print("make_library: not written by this script: " + rel, file=sys.stderr)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.join(REPO, "content", "demo"))
    ap.add_argument("--speech-dir", default=os.path.join(HERE, "speech"))
    ap.add_argument("--rtf-writer", help="path of dravik-rtf: write the lessons with the program's own RTF writer")
    args = ap.parse_args()
    global RTF_WRITER
    RTF_WRITER = args.rtf_writer
    lib = Library(args.root)
    build(lib)
    write_speech(lib, args.speech_dir)
    report_strays(lib)
    print("make_library: %d files in %s, %d recordings in %s/manifest.tsv"
          % (len(lib.written), args.root, len(lib.speech), args.speech_dir))


if __name__ == "__main__":
    main()
