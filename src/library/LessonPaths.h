#pragma once
// How a lesson name becomes file paths: by concatenation with the module
// folder and fixed suffixes, with no other change to the name. Paths use the
// separators the program has always composed ("\" and, for two files, "//").
#include <QByteArray>
#include <QList>

namespace lesson {

// Index lists of the catalogue, in the order the main frame reads them.
inline const QByteArray kDictationList = "listen\\listen.txt";
inline const QByteArray kExtensiveList = "listen\\Extensive.txt";
inline const QByteArray kGrammarKnowledgeList = "grammar\\knowledge.txt";
inline const QByteArray kGrammarTestList = "grammar\\TEST.txt";
inline const QByteArray kWritingGuideList = "writing\\guider.tst";
inline const QByteArray kWritingSampleList = "writing\\sample.tst";
inline const QByteArray kClozeGuideList = "cloze\\guider.tst";
inline const QByteArray kClozeTestList = "cloze\\test.tst";
inline const QByteArray kReadingTypeList = "reading\\type.tst";
inline const QByteArray kReadingSpeedList = "reading\\speed.txt";
inline const QByteArray kReadingGroupList = "reading\\group.tst";
inline const QByteArray kReadingTestList = "reading\\tt.tst";
inline const QByteArray kPaperList = "test\\test.txt";

// The sub-list of a speed-training group: "reading\" + group + ".txt".
QByteArray SpeedSubList(const QByteArray& group);

// Text page: folder + "\" + name + ".rtf".
QByteArray TextLesson(const QByteArray& folder, const QByteArray& name);
// Exercise page: the lesson is folder + "\" + name + ".rtf", the answer key
// folder + "\" + name + "_Ans.rtf".
QByteArray ExerciseLesson(const QByteArray& folder, const QByteArray& name);
QByteArray ExerciseAnswerKey(const QByteArray& folder, const QByteArray& name);
// Speed reading: "reading\" + name + ".rtf".
QByteArray SpeedPassage(const QByteArray& name);
// Multiple-choice drill: "grammar\" + name + ".tst".
QByteArray Drill(const QByteArray& name);
// Word unit: "words\" + name + ".zk".
QByteArray WordUnit(const QByteArray& name);
// Listening and dictation recording: "listen\" + name + ".mp3".
QByteArray ListeningRecording(const QByteArray& name);
// Dictation transcript: "listen//" + name + ".rtf".
QByteArray DictationTranscript(const QByteArray& name);
// Past paper: "test\" + name + ".rtf", "test\" + name + ".mp3", "test//" + name + "_Ans.rtf".
QByteArray PaperText(const QByteArray& name);
QByteArray PaperRecording(const QByteArray& name);
QByteArray PaperAnswerKey(const QByteArray& name);

// Word units of "初记": "Vexa_" + n for n = 1 to 93.
constexpr int kFirstUnit = 1;
constexpr int kLastUnit = 93;
QByteArray UnitName(int n);
QList<QByteArray> UnitNames();

// The user folder: user + "_Folder"; a file in it: user + "_Folder\" + file.
QByteArray UserFolder(const QByteArray& user);
QByteArray UserFile(const QByteArray& user, const QByteArray& file);
// A record list in the user folder: user + "_Folder\" + list + ".tst".
QByteArray RecordList(const QByteArray& user, const QByteArray& list);
// The user's saved work of a lesson: user + "_Folder\" + name + ".rtf" / ".dd".
QByteArray SavedSheet(const QByteArray& user, const QByteArray& name);
QByteArray SavedBreakpoints(const QByteArray& user, const QByteArray& name);
// The review list: user + "_Folder\" + the review file's name in the string
// table ("renew.txt").
QByteArray ReviewList(const QByteArray& user);

}  // namespace lesson
