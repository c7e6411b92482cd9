/*
 * Joins byte strings into relative paths without opening a file or checking that one exists. Names
 * go in unchanged, so an empty name still gives a path, such as "grammar\.tst". UserFolder feeds
 * UserFile, which feeds the paths of record lists, saved work and the review list, so a change to
 * the folder rule reaches them all.
 */
#include "library/LessonPaths.h"

#include "platform/codepage.h"
#include "platform/strings.h"

namespace lesson {

QByteArray SpeedSubList(const QByteArray& group) { return "reading\\" + group + ".txt"; }
QByteArray TextLesson(const QByteArray& folder, const QByteArray& name) {
  return folder + "\\" + name + ".rtf";
}
QByteArray ExerciseLesson(const QByteArray& folder, const QByteArray& name) {
  return folder + "\\" + name + ".rtf";
}
// Must differ from the lesson's path only by "_Ans": "cloze" and "t1" give "cloze\t1_Ans.rtf"
// beside "cloze\t1.rtf".
QByteArray ExerciseAnswerKey(const QByteArray& folder, const QByteArray& name) {
  return folder + "\\" + name + "_Ans.rtf";
}
QByteArray SpeedPassage(const QByteArray& name) { return "reading\\" + name + ".rtf"; }
QByteArray Drill(const QByteArray& name) { return "grammar\\" + name + ".tst"; }
QByteArray WordUnit(const QByteArray& name) { return "words\\" + name + ".zk"; }
QByteArray ListeningRecording(const QByteArray& name) { return "listen\\" + name + ".mp3"; }
QByteArray DictationTranscript(const QByteArray& name) { return "listen//" + name + ".rtf"; }
QByteArray PaperText(const QByteArray& name) { return "test\\" + name + ".rtf"; }
QByteArray PaperRecording(const QByteArray& name) { return "test\\" + name + ".mp3"; }
QByteArray PaperAnswerKey(const QByteArray& name) { return "test//" + name + "_Ans.rtf"; }

QByteArray UnitName(int n) { return "Vexa_" + QByteArray::number(n); }

// Both ends are included, so the list runs from "Vexa_1" to "Vexa_93".
QList<QByteArray> UnitNames() {
  QList<QByteArray> names;
  for (int n = kFirstUnit; n <= kLastUnit; ++n) names.append(UnitName(n));
  return names;
}

QByteArray UserFolder(const QByteArray& user) { return user + "_Folder"; }
QByteArray UserFile(const QByteArray& user, const QByteArray& file) { return UserFolder(user) + "\\" + file; }
QByteArray RecordList(const QByteArray& user, const QByteArray& list) {
  return UserFile(user, list + ".tst");
}
QByteArray SavedSheet(const QByteArray& user, const QByteArray& name) {
  return UserFile(user, name + ".rtf");
}
QByteArray SavedBreakpoints(const QByteArray& user, const QByteArray& name) {
  return UserFile(user, name + ".dd");
}
QByteArray ReviewList(const QByteArray& user) {
  // The string table gives Unicode text, while paths here are code page 936 bytes, hence the
  // conversion.
  return UserFile(user, cp936::fromText(LoadString(IDS_REVIEW_FILE)));
}

}  // namespace lesson
