#include "pages/reading/SheetSession.h"

#include <QCryptographicHash>
#include <QHash>
#include <utility>

#include "library/LessonPaths.h"
#include "library/StudyHistory.h"
#include "pages/reading/RecordList.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "platform/strings.h"
#include "widgets/RtfEdit.h"

namespace {

constexpr int kKeptBothText = 61250;

// What this program itself last wrote to each file of saved work, by path:
// pages of different modules share a lesson's sheet file, and a version one
// of them saved is no other program's version for the next.
QHash<QByteArray, QByteArray>& OwnWrites() {
  static QHash<QByteArray, QByteArray> writes;
  return writes;
}

}  // namespace

SheetSession::SheetSession(QByteArray list, QList<File> files)
    : m_list(std::move(list)), m_files(std::move(files)) {}

QByteArray SheetSession::path(int file) const {
  return lesson::UserFile(m_user, m_lesson + m_files[file].suffix);
}

SheetSession::Stamp SheetSession::StampOf(const QByteArray& content) {
  return {true, QCryptographicHash::hash(content, QCryptographicHash::Sha1)};
}

SheetSession::Stamp SheetSession::StampOnDisk(const QByteArray& path, QByteArray* content) {
  if (!PathExists(path)) return {};
  QByteArray bytes = ReadWholeFile(path);
  Stamp s = StampOf(bytes);
  if (content) *content = std::move(bytes);
  return s;
}

QByteArray SheetSession::KeptName(const QByteArray& path) {
  const qsizetype slash = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
  qsizetype dot = path.lastIndexOf('.');
  if (dot <= slash) dot = path.size();
  const QByteArray stem = path.left(dot);
  const QByteArray ext = path.mid(dot);
  const QByteArray mark = cp936::fromText(QStringLiteral(" (另一程序的版本"));
  QByteArray kept = stem + mark + ")" + ext;
  for (int n = 2; PathExists(kept); ++n) kept = stem + mark + " " + QByteArray::number(n) + ")" + ext;
  return kept;
}

void SheetSession::Save() {
  if (!isOpen()) return;
  const QByteArray list = lesson::RecordList(m_user, m_list);
  RecordLesson(list, m_lesson);
  QList<QPair<QByteArray, QByteArray>> kept;  // (file, where the other version went)
  bool saved = false;                         // the user's own work was written
  {
    // Another program of the same user may save the same files: the look at
    // the disk and the write that follows it are made under the list's lock.
    FileLock lock(list);
    for (int i = 0; i < m_files.size(); ++i) {
      const QByteArray target = path(i);
      QByteArray onDisk;
      const Stamp now = StampOnDisk(target, &onDisk);
      const bool changed = m_files[i].changed();
      // Nothing changed on the page: the file stays as it is (also when
      // another program saved it since); only a missing file is written.
      if (!changed && now.exists) continue;
      const QByteArray content = m_files[i].held();
      // An empty file (made by another program's load before its save) holds
      // nothing to keep.
      if (changed && now.exists && !onDisk.isEmpty() &&
          (!m_loaded[i].exists || now.digest != m_loaded[i].digest) &&
          StampOf(content).digest != now.digest && OwnWrites().value(target) != now.digest) {
        const QByteArray other = KeptName(target);
        SaveFileAtomic(other, onDisk);
        kept.append({target, other});
      }
      SaveFileAtomic(target, content);
      saved = saved || changed;
      m_loaded[i] = StampOf(content);
      OwnWrites().insert(target, m_loaded[i].digest);
    }
  }
  // The study history notes the sheet (by its record list: the module folder).
  if (saved) history::Record(m_user, history::SheetEvent(m_list, m_lesson));
  if (!kept.isEmpty()) {
    QStringList lines;
    for (const auto& [file, other] : kept)
      lines << LoadString(kKeptBothText).arg(cp936::toText(file), cp936::toText(other));
    AfxMessageBox(lines.join('\n'), MsgIcon::Information);
  }
}

void SheetSession::Load(const QByteArray& name, const QByteArray& user, const Show& show) {
  Save();
  if (name.isEmpty()) {
    show(std::nullopt);
    m_lesson.clear();
    m_user.clear();
    m_loaded.clear();
    return;
  }
  QList<Stamp> stamps;
  Saved saved;
  if (IsRecorded(lesson::RecordList(user, m_list), name)) {
    saved.emplace();
    for (const File& f : m_files) {
      QByteArray bytes = ReadWholeFile(lesson::UserFile(user, name + f.suffix),
                                       CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate);
      stamps.append(StampOf(bytes));
      saved->append(std::move(bytes));
    }
  } else {
    // Not saved by this user: the page starts empty, and a file that a
    // second program saves meanwhile is seen as new at the save.
    for (const File& f : m_files)
      stamps.append(StampOnDisk(lesson::UserFile(user, name + f.suffix), nullptr));
  }
  show(saved);
  m_lesson = name;
  m_user = user;
  m_loaded = stamps;
}

bool SheetSession::Close() {
  const bool ok = WithFileErrorsReported([&] { Save(); });
  m_lesson.clear();
  m_user.clear();
  m_loaded.clear();
  return ok;
}

bool SheetSession::SignIn(const std::function<void()>& clear) {
  if (!isOpen()) return true;
  const bool ok = Close();
  clear();
  return ok;
}

// --- EditWatch -----------------------------------------------------------------

EditWatch::~EditWatch() { QObject::disconnect(m_connection); }

void EditWatch::Reset(CRtfEdit& box) {
  QObject::disconnect(m_connection);
  m_box = &box;
  m_content = box.ContentId();
  m_dirty = false;
  m_connection = QObject::connect(&box, &CRtfEdit::contentsEdited, [this] { m_dirty = true; });
}

bool EditWatch::Changed(const CRtfEdit& box) const {
  return m_dirty || m_box != &box || box.ContentId() != m_content;
}
