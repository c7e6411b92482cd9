// The user file at the size of a big class: opening the login dialog reads
// every entry and fills the name list; hashing happens only per sign-in and
// per new user.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/codepage.h"
#include "platform/file.h"
#include "users/LoginDlg.h"
#include "users/UserFile.h"

namespace {

constexpr int kUsers = 10000;

// A library folder with a user file of n users, all with hashed lines (one
// hash repeated: reading never verifies, and computing 10,000 hashes would
// take minutes).
class Library {
 public:
  explicit Library(int n) : m_old(QDir::currentPath()) {
    QDir::setCurrent(m_dir.path());
    m_hash = HashPassword("pw");
    std::vector<UserEntry> e;
    e.reserve(size_t(n));
    for (int i = 0; i < n; ++i) e.push_back({cp936::fromText(QString::fromUtf8("学生%1").arg(i)), m_hash});
    m_content = FormatUserList(e);
    reset();
  }
  ~Library() { QDir::setCurrent(m_old); }
  void reset() { SaveFileAtomic("user.inf", m_content); }
  const QByteArray& hash() const { return m_hash; }

 private:
  QTemporaryDir m_dir;
  QString m_old;
  QByteArray m_hash;
  QByteArray m_content;
};

Library& lib() {
  static Library l(kUsers);
  return l;
}

// Reading and parsing the file as the dialog does.
void BM_ReadUserFile(benchmark::State& state) {
  lib();
  for (auto _ : state) {
    std::vector<UserEntry> e = ReadUserList("user.inf");
    benchmark::DoNotOptimize(e.data());
  }
  state.SetItemsProcessed(state.iterations() * kUsers);
}
BENCHMARK(BM_ReadUserFile)->Unit(benchmark::kMillisecond);

// Reading plus filling a combo box with every name, in file order.
void BM_ReadAndFillList(benchmark::State& state) {
  lib();
  for (auto _ : state) {
    QComboBox box;
    box.setEditable(true);
    std::vector<UserEntry> e = ReadUserList("user.inf");
    QStringList names;
    names.reserve(qsizetype(e.size()));
    for (const UserEntry& u : e) names.append(cp936::toText(u.name));
    box.addItems(names);
    box.setCurrentIndex(-1);
    benchmark::DoNotOptimize(box.count());
  }
}
BENCHMARK(BM_ReadAndFillList)->Unit(benchmark::kMillisecond);

// The whole dialog from construction until it is on screen and ready, with
// the 2000 ms wait shortened to 0. The splash's 500 ms fade-in is the
// program's own pause and is reported apart as "splash_ms".
void BM_OpenLoginDialog(benchmark::State& state) {
  lib();
  qputenv("DRAVIK_SPLASH_WAIT_MS", "0");
  double splashMs = 0;
  for (auto _ : state) {
    QByteArray name;
    CLoginDlg dlg(nullptr, name);
    QElapsedTimer t;
    qint64 ready = 0;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, &dlg, [&] {
      if (!dlg.isVisible()) return;
      ready = t.elapsed();
      poll.stop();
      dlg.EndDialog(IDCANCEL);
    });
    poll.start();
    t.start();
    dlg.DoModal();
    const double fade = dlg.splash() ? dlg.splash()->lastFadeMs() : CFadeSplash::kFadeInMs;
    splashMs = fade;
    state.SetIterationTime(double(ready) / 1000.0);
  }
  state.counters["splash_ms"] = splashMs;
  qunsetenv("DRAVIK_SPLASH_WAIT_MS");
}
BENCHMARK(BM_OpenLoginDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One sign-in: one Argon2id verification (interactive limits).
void BM_VerifyPassword(benchmark::State& state) {
  const QByteArray h = lib().hash();
  for (auto _ : state) benchmark::DoNotOptimize(CheckPassword(h, "pw"));
}
BENCHMARK(BM_VerifyPassword)->Unit(benchmark::kMillisecond)->Iterations(5);

// A new user in a file of 10,000 hashed users: one hash, one atomic rewrite.
void BM_AddUserTo10000(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    lib().reset();
    state.ResumeTiming();
    benchmark::DoNotOptimize(AddUserToFile("user.inf", "new" + QByteArray::number(i++), "pw"));
  }
  lib().reset();
}
BENCHMARK(BM_AddUserTo10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
