// The dictation page's check: the typed text against the transcript, the
// marks in both boxes and the summary line.
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>

#include "library/LessonPaths.h"
#include "pages/reading/DictationPage.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "widgets/RtfEdit.h"
#include "platform/strings.h"

namespace {

// The check's colours: missed words, misspelled words and their typed forms,
// and the backgrounds of the marks in the dictation box.
const QColor kMissed(200, 0, 0);
const QColor kMisspelled(214, 106, 0);
const QColor kExtraBack(255, 218, 218);
const QColor kMisspelledBack(255, 234, 204);

// Marks the transcript's missed words red and its misspelled ones orange,
// each misspelled word followed by its typed form in brackets. It is marked
// from its end, so that a typed form written in leaves the positions before
// it as they were.
void markTranscript(QTextDocument* transcript, const dictation::Result& r, const QString& typed) {
  QTextCursor c(transcript);
  c.beginEditBlock();
  for (int t = int(r.transcript.size()) - 1; t >= 0; --t) {
    const dictation::Mark mark = r.transcriptMarks[t];
    if (mark == dictation::Mark::Correct) continue;
    const dictation::Word& w = r.transcript[t];
    c.setPosition(w.start);
    c.setPosition(w.start + w.length, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(mark == dictation::Mark::Missing ? kMissed : kMisspelled);
    f.setFontWeight(QFont::Bold);
    c.mergeCharFormat(f);
    if (mark == dictation::Mark::Misspelled) {
      const dictation::Word& y = r.typed[r.transcriptPartner[t]];
      c.setPosition(w.start + w.length);
      QTextCharFormat g = c.charFormat();
      g.setForeground(kMisspelled);
      g.setFontWeight(QFont::Normal);
      g.setFontItalic(true);
      c.insertText(QStringLiteral("(%1)").arg(typed.mid(y.start, y.length)), g);
    }
  }
  c.endEditBlock();
}

// The marks of the extra and misspelled typed words. The dictation box keeps
// its text and its formatting: its marks are extra selections, which the box
// draws but does not hold.
QList<QTextEdit::ExtraSelection> typedMarks(QTextDocument* typedText, const dictation::Result& r) {
  QList<QTextEdit::ExtraSelection> marks;
  for (size_t k = 0; k < r.typed.size(); ++k) {
    const dictation::Mark mark = r.typedMarks[k];
    if (mark == dictation::Mark::Correct) continue;
    QTextEdit::ExtraSelection m;
    m.cursor = QTextCursor(typedText);
    m.cursor.setPosition(r.typed[k].start);
    m.cursor.setPosition(r.typed[k].start + r.typed[k].length, QTextCursor::KeepAnchor);
    const bool extra = mark == dictation::Mark::Extra;
    m.format.setForeground(extra ? kMissed : kMisspelled);
    m.format.setBackground(extra ? kExtraBack : kMisspelledBack);
    m.format.setFontStrikeOut(extra);
    marks << m;
  }
  return marks;
}

}  // namespace

QString CDictationPage::summaryText() const { return m_summaryLine; }

void CDictationPage::showSummary(const QString& text) {
  m_summaryLine = text;
  if (!m_summary) return;
  // The figures go on two lines: the rates, then the counts.
  QString shown = text;
  const qsizetype colon = shown.indexOf(QChar(0xFF1A));
  if (colon >= 0) shown.insert(colon + 1, QChar('\n'));
  m_summary->setText(shown);
  m_summary->setToolTip(text);
}

void CDictationPage::clearCheck() {
  if (!m_checkShown && summaryText().isEmpty()) return;
  showSummary(QString());
  if (m_checkShown) {
    m_checkShown = false;
    m_dictation->setExtraSelections({});
    m_answer->SetRtf(m_checkedTranscript);  // the transcript without the marks
    m_checkedTranscript.clear();
  }
}

void CDictationPage::CheckDictation() {
  if (lesson().isEmpty()) return;
  clearCheck();
  // The transcript is read, never created: a missing one is said so.
  const QByteArray path = lesson::DictationTranscript(lesson());
  QByteArray transcriptRtf;
  try {
    transcriptRtf = ReadWholeFile(path);
  } catch (const FileError& e) {
    m_answer->SetRtf(QByteArray());
    showSummary(e.cause() == FileCause::FileNotFound ? LoadString(IDS_NO_TRANSCRIPT).arg(PathForDisplay(path))
                                                     : e.message());
    return;
  }
  m_answer->SetRtf(transcriptRtf);
  // Raw text: its offsets are the documents' own positions.
  const QString transcript = m_answer->document()->toRawText();
  const QString typed = m_dictation->document()->toRawText();
  const dictation::Result r = dictation::Compare(transcript, typed);

  markTranscript(m_answer->document(), r, typed);
  m_dictation->setExtraSelections(typedMarks(m_dictation->document(), r));

  m_checkedTranscript = transcriptRtf;
  m_checkShown = true;
  showSummary(dictation::Summary(r));
  if (r.figures.words > 0) {
    m_lastCheck = CheckRecord{lesson(), r.figures};
    emit dictationChecked(lesson(), r.figures.accuracy, r.figures.words);
  }
}
