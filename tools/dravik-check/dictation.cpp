// dravik-check dictation TRANSCRIPT TYPED [--json]: the dictation page's
// check on two files. Prints the transcript with the marks written in
// ([-missed-], [~word→typed~], {+extra+}) and the figures; with --json only
// the figures, as one object.
#include <QStringList>

#include "library/DictationCheck.h"
#include "subcommand.h"

int Run_dictation(const QStringList& args) {
  QStringList files;
  bool json = false;
  for (const QString& a : args) {
    if (a == QLatin1String("--json")) json = true;
    else if (a.startsWith(QLatin1String("--"))) return check::UsageError("dictation");
    else files << a;
  }
  if (files.size() != 2) return check::UsageError("dictation");
  QString transcript, typed;
  try {
    transcript = check::DecodeText(check::ReadFile(files[0]));
    typed = check::DecodeText(check::ReadFile(files[1]));
  } catch (const FileError& e) {
    check::PrintError(e.message());
    return 1;
  }
  const dictation::Result r = dictation::Compare(transcript, typed);
  QString out;
  if (json) {
    out = QString::fromUtf8(dictation::Json(r.figures)) + QChar('\n');
  } else {
    out = dictation::MarkedText(transcript, typed, r);
    if (!out.endsWith(QChar('\n'))) out += QChar('\n');
    out += QChar('\n') + dictation::Summary(r) + QChar('\n');
  }
  return check::Print(out) ? 0 : 1;
}
