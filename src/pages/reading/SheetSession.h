#pragma once
// The saved work of the lesson a page holds, kept one way for the exercise,
// exam paper and dictation pages: which lesson is open and for which user,
// saving it when the user leaves it, recording it, reading the next one's
// saved work, keeping the old lesson when the new one cannot be shown, and
// what a new sign-in does.
//
// A file of the work is written only when what the page holds differs from
// what it showed at the load, or when the file is not there at all. When the
// page holds changes and the file changed on disk since the load (another
// program of the same user saved it), both are kept: the other version is
// copied beside it under a clear name and the user is told.
#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <optional>

class CRtfEdit;

class SheetSession {
 public:
  // One file of a lesson's work: user + "_Folder\" + lesson + suffix.
  struct File {
    QByteArray suffix;
    // The bytes the page would write now.
    std::function<QByteArray()> held;
    // True when the page's content differs from what it showed at the load.
    std::function<bool()> changed;
  };
  // The saved work a load read, one entry per file in the order given, when
  // the record list names the lesson; nothing when it does not.
  using Saved = std::optional<QList<QByteArray>>;
  // Puts a lesson on the page with its saved work. It may throw FileError,
  // but only before it changes anything on the page.
  using Show = std::function<void(const Saved&)>;

  // list: the record list's name ("reading", "test", "listen", ...).
  SheetSession(QByteArray list, QList<File> files);

  const QByteArray& lesson() const { return m_lesson; }
  const QByteArray& user() const { return m_user; }
  bool isOpen() const { return !m_lesson.isEmpty(); }

  // Leaves the open lesson (Save), then reads the saved work of name for
  // user (the files are created empty when the record list names the lesson
  // and a file is missing) and hands it to show. Only then is name the open
  // lesson. Throws FileError: when the save fails, nothing else happens; when
  // a read or show fails, the old lesson stays open with its work saved. An
  // empty name saves the open lesson and leaves none open (show gets nothing).
  void Load(const QByteArray& name, const QByteArray& user, const Show& show);

  // Saves the open lesson's work into the folder of the user it was opened
  // for: records the lesson, then writes each file by the rule above. When a
  // file was kept beside its new version, says so once. Throws FileError.
  void Save();

  // The page goes: the open lesson is saved (a failure is reported) and
  // nothing is read again. Returns false when the save failed.
  bool Close();

  // A new sign-in: the open lesson is saved for the user it was opened for,
  // a failure is reported once, and whatever happened the lesson is
  // forgotten and clear wipes the page, so that the next user never sees or
  // saves the previous user's work. Returns false when the save failed.
  bool SignIn(const std::function<void()>& clear);

  // The name a file's other version is kept under: "name (另一程序的版本).ext",
  // numbered from 2 when that name is taken.
  static QByteArray KeptName(const QByteArray& path);

 private:
  struct Stamp {
    bool exists = false;
    QByteArray digest;
  };
  static Stamp StampOf(const QByteArray& content);
  static Stamp StampOnDisk(const QByteArray& path, QByteArray* content);
  QByteArray path(int file) const;

  QByteArray m_list;
  QList<File> m_files;
  QByteArray m_lesson;
  QByteArray m_user;
  QList<Stamp> m_loaded;  // each file as it was on disk at the load (or last save)
};

// Whether a text box's content changed since Reset: it was edited (typing,
// pasting, a format change) or replaced. Taking in the rest of a long text
// that the box was still reading in at the Reset is neither.
class EditWatch {
 public:
  EditWatch() = default;
  ~EditWatch();
  EditWatch(const EditWatch&) = delete;
  EditWatch& operator=(const EditWatch&) = delete;
  void Reset(CRtfEdit& box);
  bool Changed(const CRtfEdit& box) const;

 private:
  QPointer<const CRtfEdit> m_box;
  quint64 m_content = 0;
  QMetaObject::Connection m_connection;
  bool m_dirty = false;
};
