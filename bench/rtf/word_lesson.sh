#!/usr/bin/env bash
# Writes an RTF file of about 1 MB as a word processor writes one: the demo
# library's lessons (content/demo, Chinese and English text, headings,
# tables) are joined into one HTML document, which LibreOffice saves as a
# Word document (.docx) and that again as RTF. The RTF is LibreOffice's own.
#   bench/rtf/word_lesson.sh OUT.rtf [SIZE_MB]   (default 1)
# Needs soffice (LibreOffice) and python3.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
mb=${2:-1}
command -v soffice >/dev/null || { echo "word_lesson.sh: soffice not found" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lo() { soffice -env:UserInstallation="file://$work/profile" --headless "$@" >/dev/null 2>&1; }
mkdir -p "$work/lessons" "$work/html"
find "$src/content/demo" -name '*.rtf' -exec cp {} "$work/lessons/" \;
(cd "$work/lessons" && lo --convert-to html --outdir "$work/html" ./*.rtf)
# LibreOffice's RTF holds about 1.44 bytes for each character of the joined HTML.
python3 - "$work/html" "$work/lessons.html" "$((mb * 1048576 * 100 / 144))" <<'PY'
import glob, re, sys
bodies = []
for f in sorted(glob.glob(sys.argv[1] + "/*.html")):
    m = re.search(r"<body[^>]*>(.*)</body>", open(f, encoding="utf-8", errors="replace").read(), re.S)
    if m:
        bodies.append(m.group(1))
out, size, i = [], 0, 0
while size < int(sys.argv[3]):
    out.append(bodies[i % len(bodies)])
    size += len(bodies[i % len(bodies)])
    i += 1
with open(sys.argv[2], "w", encoding="utf-8") as f:
    f.write('<html><head><meta charset="utf-8"><title>CET-4 lessons</title></head><body>' + "".join(out) +
            "</body></html>")
PY
(cd "$work" && lo --infilter="HTML (StarWriter)" --convert-to 'docx:MS Word 2007 XML' lessons.html)
(cd "$work" && lo --convert-to 'rtf:Rich Text Format' --outdir "$work/rtf" lessons.docx)
cp "$work/rtf/lessons.rtf" "$out"
