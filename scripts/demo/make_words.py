#!/usr/bin/env python3
"""Writes the 93 word-list units words/Vexa_1.zk .. Vexa_93.zk of the demo
library from the CET-4 word list in scripts/demo/data/ (taken from ECDICT,
MIT licence; see data/README.md for its columns and how it was cleaned).

The words keep the list's frequency order and are cut into 93 units of about
equal size. For each word the unit holds:
  headword
  phonetic     the IPA in the codes of the Chinese phonetic font (PHONETIC_CODES)
  detail 1     the Chinese meaning, as many whole senses as fit on the card
  detail 2     the English definition
  detail 3     the word forms, with Chinese labels, as many as fit
  related      at most three entries: the forms that do not follow the
               regular rules (laid) and the word an inflected headword comes
               from (found: find), each with its phonetic where the list has
               it; then words of the list built on the headword (act: action)

Units are GBK text with CR LF line ends. A character that GBK cannot hold is
left out of its line (never written as "?"); the script says how many it left
out. make_library.py calls this module; it can also run on its own:

Usage: make_words.py [--root DIR] [--data FILE] [--check]
  --check  write nothing; fail when a unit in DIR differs from what the
           word list gives (the committed units are up to date)
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DATA = os.path.join(HERE, "data", "cet4-words.tsv")

UNITS = 93
MAX_RELATED = 3

# IPA symbol -> code of the phonetic font. The program's own table
# (src/pages/drills/PhoneticCodes.cpp) turns the codes back; the two must
# agree, and tests/drills check that they do on every word of the list.
# Where the font has two codes for one symbol (7 and 9 for secondary stress,
# C and R for the open o) the first is used.
PHONETIC_CODES = {
    "\u02C8": "5",  # ˈ primary stress
    "\u02CC": "7",  # ˌ secondary stress
    "\u00E6": "A",  # æ
    "\u0251": "B",  # ɑ
    "\u0254": "C",  # ɔ
    "\u0259": "E",  # ə
    "\u0283": "F",  # ʃ
    "\u026A": "I",  # ɪ
    "\u028A": "J",  # ʊ
    "\u02D0": ":",  # ː length
    "\u014B": "N",  # ŋ
    "\u028C": "Q",  # ʌ
    "\u00F0": "T",  # ð
    "\u0292": "V",  # ʒ
    "\u03B8": "W",  # θ
    "\u025B": "Z",  # ɛ
    "\u025C": "\\",  # ɜ
    "\u0261": "^",  # ɡ
}
# Symbols the font has no code for, written as the nearest one it has.
# The short open o ɒ becomes ɔ.
PHONETIC_FALLBACKS = {
    "\u0252": "\u0254",  # ɒ -> ɔ
}
# ASCII that stands for itself in the font: lower-case letters, blank and the
# punctuation the list uses between and inside transcriptions.
PLAIN = set("abcdefghijklmnopqrstuvwxyz ;()-,.'/")


def ipa_to_codes(ipa):
    """The font codes of an IPA transcription. A symbol with neither a code
    nor a fallback is an error: the library must not hold a wrong code."""
    out = []
    for ch in ipa:
        ch = PHONETIC_FALLBACKS.get(ch, ch)
        if ch in PHONETIC_CODES:
            out.append(PHONETIC_CODES[ch])
        elif ch in PLAIN:
            out.append(ch)
        else:
            raise SystemExit("make_words: no phonetic code for %r (U+%04X) in %r" % (ch, ord(ch), ipa))
    return "".join(out)


# Labels of the word forms, as the detail line and the related entries show them.
FORM_LABELS = {
    "past": "过去式",
    "pp": "过去分词",
    "ing": "现在分词",
    "3sg": "三单",
    "pl": "复数",
    "comp": "比较级",
    "sup": "最高级",
}


def parse_forms(forms):
    """[(kind, form)] of the forms column and the base (lemma, [kinds]) or None."""
    out, base = [], None
    for part in forms.split("; ") if forms else []:
        kind, _, value = part.partition(": ")
        if kind == "base":
            lemma, _, kinds = value.partition(" (")
            base = (lemma, [k.strip() for k in kinds.rstrip(")").split(",") if k.strip()])
        elif kind in FORM_LABELS and value:
            out.append((kind, value))
    return out, base


VOWELS = set("aeiou")


def regular_forms(word, kind):
    """The spellings the regular rules give for a form of word."""
    w = word.lower()
    stems = {w}
    if len(w) >= 2 and w[-1] not in VOWELS and w[-1] not in "wxy":
        stems.add(w + w[-1])  # stop -> stopp-
    if kind in ("past", "pp"):
        return {s + "ed" for s in stems} | {w + "d", w[:-1] + "ied", w + "ked"}
    if kind == "ing":
        return {s + "ing" for s in stems} | {w[:-1] + "ing", w[:-2] + "ying", w + "king"}
    if kind in ("3sg", "pl"):
        return {w + "s", w + "es", w[:-1] + "ies", w[:-1] + "ves", w[:-2] + "ves"}
    if kind == "comp":
        return {s + "er" for s in stems} | {w + "r", w[:-1] + "ier", "more " + w}
    if kind == "sup":
        return {s + "est" for s in stems} | {w + "st", w[:-1] + "iest", "most " + w}
    return set()


def gbk_line(text, counter):
    """GBK bytes of one line; characters GBK cannot hold are left out."""
    out = bytearray()
    for ch in text:
        try:
            out += ch.encode("gbk")
        except UnicodeEncodeError:
            counter[0] += 1
    return bytes(out)


def read_words(path):
    with open(path, encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    header = lines[0].split("\t")
    if header[:6] != ["word", "ipa", "zh", "en", "forms", "frq"]:
        raise SystemExit("make_words: unexpected columns %r in %s" % (header, path))
    words = []
    for line in lines[1:]:
        if not line:
            continue
        cols = line.split("\t")
        words.append(dict(zip(header, cols)))
    return words


def short_gloss(zh, limit=12):
    """The first senses of a Chinese meaning, as many as fit in limit characters."""
    first = zh.split("；")[0]
    pos, _, senses = first.partition(" ")
    if not senses:
        pos, senses = "", first
    out = ""
    for sense in senses.split(", "):
        candidate = sense if not out else out + "，" + sense
        if out and len(candidate) > limit:
            break
        out = candidate
    return (pos + " " + out).strip() if pos else out


def derived_words(w, words):
    """Words of the list that are built on the headword (act: action, actor),
    shortest first."""
    head = w["word"]
    if len(head) < 4 or "-" in head:
        return []
    found = [o for o in words if o["word"] != head and o["word"].startswith(head) and "-" not in o["word"]]
    # Shortest first, then in the list's (frequency) order.
    return sorted(found, key=lambda o: len(o["word"]))


def related_entries(w, ipa_of, words=()):
    """At most three related entries (text 1, phonetic codes, text 2): the
    irregular forms and the base word first, then words built on the
    headword."""
    forms, base = parse_forms(w["forms"])
    entries = []
    seen = {w["word"].lower()}
    # The forms that the regular rules do not give, one entry per spelling
    # with all its labels (went: past; gone: pp; or laid: past, pp).
    irregular = []
    for kind, form in forms:
        if form.lower() in regular_forms(w["word"], kind):
            continue
        for e in irregular:
            if e[0] == form:
                e[1].append(kind)
                break
        else:
            irregular.append((form, [kind]))
    for form, kinds in irregular:
        if form.lower() in seen:
            continue
        seen.add(form.lower())
        entries.append((form, ipa_of.get(form, ""), "、".join(FORM_LABELS[k] for k in kinds)))
    if base and base[0].lower() not in seen:
        lemma, kinds = base
        label = "、".join(FORM_LABELS.get(k, k) for k in kinds)
        entries.insert(0, (lemma, ipa_of.get(lemma, ""), "原形" + ("（本词为其" + label + "）" if label else "")))
        seen.add(lemma.lower())
    for o in derived_words(w, words):
        if len(entries) >= MAX_RELATED:
            break
        if o["word"].lower() in seen:
            continue
        seen.add(o["word"].lower())
        entries.append((o["word"], o["ipa"], short_gloss(o["zh"])))
    return entries[:MAX_RELATED]


# The card draws each detail line on one line of about 670 pixels and shrinks
# a longer one at most to 70 %; beyond that it cuts the line with an ellipsis.
# The lines are made to fit whole senses instead: in width units of a Chinese
# character (a Latin letter, digit or blank is about half of one).
MEANING_WIDTH = 36  # detail line 1, the larger face
FORMS_WIDTH = 40    # detail line 3


def text_width(text):
    return sum(1.0 if ord(ch) >= 0x2E80 else 0.55 for ch in text)


def split_group(group):
    pos, _, senses = group.partition(" ")
    if not senses:
        return "", group.split(", ")
    return pos, senses.split(", ")


def join_group(pos, senses):
    return (pos + " " if pos else "") + ", ".join(senses)


def fit_meaning(zh, limit=MEANING_WIDTH):
    """The Chinese meaning cut to whole senses that fit in limit: every
    part-of-speech group (separated by "；") with its first senses, as many
    senses a group as lets all groups fit (at least two), and groups dropped
    from the end when even that is too wide."""
    if text_width(zh) <= limit:
        return zh
    groups = [split_group(g) for g in zh.split("；")]
    best = None
    for cap in (6, 5, 4, 3, 2):
        out = []
        for pos, senses in groups:
            candidate = out + [join_group(pos, senses[:cap])]
            if text_width("；".join(candidate)) > limit:
                break
            out = candidate
        if out and (best is None or len(out) > len(best)):
            best = out
        if len(out) == len(groups):
            break
    if best:
        return "；".join(best)
    # A first group too long on its own: as many of its senses as fit.
    pos, senses = groups[0]
    out = senses[:1]
    for sense in senses[1:]:
        if text_width(join_group(pos, out + [sense])) > limit:
            break
        out.append(sense)
    return join_group(pos, out)


def forms_line(w, limit=FORMS_WIDTH):
    forms, base = parse_forms(w["forms"])
    # One entry per spelling: past and past participle alike are one.
    merged = []
    for kind, value in forms:
        for e in merged:
            if e[1] == value and {e[0][-1], kind} <= {"past", "pp"}:
                e[0].append(kind)
                break
        else:
            merged.append(([kind], value))
    parts = ["%s %s" % ("、".join(FORM_LABELS[k] for k in kinds), v) for kinds, v in merged]
    if base:
        lemma, kinds = base
        parts.append("原形 %s（%s）" % (lemma, "、".join(FORM_LABELS.get(k, k) for k in kinds)))
    # The base word always, the forms in the order given while they fit.
    base_part = [parts.pop()] if base else []
    out = []
    for part in parts:
        if text_width("；".join(out + [part] + base_part)) > limit:
            break
        out.append(part)
    return "；".join(out + base_part)


def split_units(words, units=UNITS):
    """units slices of the list in order, the first ones one word longer."""
    size, extra = divmod(len(words), units)
    out, start = [], 0
    for n in range(units):
        end = start + size + (1 if n < extra else 0)
        out.append(words[start:end])
        start = end
    return out


def unit_lines(unit, ipa_of, words):
    lines = [str(len(unit))]
    for w in unit:
        related = related_entries(w, ipa_of, words)
        lines += [w["word"], ipa_to_codes(w["ipa"]), fit_meaning(w["zh"]), w["en"], forms_line(w), str(len(related))]
        for text1, ipa, text2 in related:
            lines += [text1, ipa_to_codes(ipa), text2]
    return lines


def unit_files(data_path=DATA):
    """{relative path: bytes} of the 93 units, and the number of characters
    left out because GBK cannot hold them."""
    words = read_words(data_path)
    ipa_of = {w["word"]: w["ipa"] for w in words}
    dropped = [0]
    files = {}
    for n, unit in enumerate(split_units(words), 1):
        data = b"".join(gbk_line(line, dropped) + b"\r\n" for line in unit_lines(unit, ipa_of, words))
        files["words/Vexa_%d.zk" % n] = data
    return files, dropped[0]


def write(root, data_path=DATA):
    files, dropped = unit_files(data_path)
    for rel, data in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            with open(path + ".tmp", "wb") as f:
                f.write(data)
            os.replace(path + ".tmp", path)
    if dropped:
        print("make_words: %d characters left out (not in GBK)" % dropped, file=sys.stderr)
    return sorted(files)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.join(REPO, "content", "demo"))
    ap.add_argument("--data", default=DATA)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    if args.check:
        files, _ = unit_files(args.data)
        stale = []
        for rel, data in sorted(files.items()):
            path = os.path.join(args.root, rel)
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(rel)
        for rel in stale:
            print("make_words: %s is not what the word list gives" % rel, file=sys.stderr)
        print("make_words: %d of %d units up to date" % (len(files) - len(stale), len(files)))
        sys.exit(1 if stale else 0)
    written = write(args.root, args.data)
    print("make_words: %d units in %s" % (len(written), os.path.join(args.root, "words")))


if __name__ == "__main__":
    main()
