// dravik-rtf: reads an RTF file with the program's own reader.
//   --text FILE       prints the text (UTF-8): paragraphs and table cells one
//                     to a line, pictures left out
//   --roundtrip FILE  prints the RTF that the file gives when read and written again
//   --load FILE       reads the file into a document and lays it out 660 pixels wide, as a
//                     box shows it; prints the document's height
//   --html FILE       prints the document the file gives as Qt's HTML (the same content for
//                     a program that has only Qt's own import)
//
// --text needs Qt Core alone; the other modes are in a plugin
// (libdravik-rtf-document.so, document.cpp) that links Qt Gui, loaded only
// for them: found in DRAVIK_PLUGIN_DIR when set, else in the library folder
// of an installed program (lib/dravik beside bin), beside the tool, and
// where the build puts it.
#include <QByteArray>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

#include "rtf/rtfreader.h"
#include "rtfdocumentplugin.h"

namespace {

// The bytes of a file. A regular file of some size is mapped, read-only:
// its pages are the system's file cache itself, with nothing copied or
// cleared (copying a 10 MB lesson into fresh memory cost a sixth of reading
// it). Anything else (a pipe, a small file) is read a block at a time.
class FileData {
 public:
  FileData() = default;
  FileData(const FileData&) = delete;
  FileData& operator=(const FileData&) = delete;
  ~FileData() {
    if (m_map) ::munmap(m_map, m_mapSize);
  }

  bool read(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    qsizetype size = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) size = qsizetype(st.st_size);
    const bool ok = (size >= kMapped && map(fd, size, path)) || readBlocks(fd, size + 1);
    const int e = errno;
    ::close(fd);
    errno = e;
    return ok;
  }

  const QByteArray& bytes() const { return m_bytes; }

 private:
  static constexpr qsizetype kMapped = 1 << 16;

  // False (nothing changed) when the file cannot be mapped.
  bool map(int fd, qsizetype size, const char* path) {
    // All its pages at once, rather than a fault for each few of them.
    void* m = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (m == MAP_FAILED) return false;
    m_map = m;
    m_mapSize = size_t(size);
    // A mapped file that shrinks under the reader faults on the pages it
    // lost: that is said as an error, as a failed read would be.
    std::snprintf(s_cutShort, sizeof s_cutShort,
                  "dravik-rtf: cannot read %s: it was cut short while it was read\n", path);
    struct sigaction sa {};
    sa.sa_handler = [](int) {
      [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, s_cutShort, std::strlen(s_cutShort));
      ::_exit(1);
    };
    ::sigaction(SIGBUS, &sa, nullptr);
    m_bytes = QByteArray::fromRawData(static_cast<const char*>(m), size);
    return true;
  }

  bool readBlocks(int fd, qsizetype capacity) {
    qsizetype got = m_bytes.size();
    m_bytes.resize(std::max(capacity, got + 1));
    for (;;) {
      if (got == m_bytes.size()) m_bytes.resize(got + std::max<qsizetype>(got, 1 << 16));
      const ssize_t n = ::read(fd, m_bytes.data() + got, size_t(m_bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;
      got += n;
    }
    m_bytes.truncate(got);
    return true;
  }

  static inline char s_cutShort[4096];
  void* m_map = nullptr;
  size_t m_mapSize = 0;
  QByteArray m_bytes;
};

bool writeOut(QByteArrayView b) {
  return b.isEmpty() || std::fwrite(b.data(), 1, size_t(b.size()), stdout) == size_t(b.size());
}

std::vector<std::string> pluginCandidates() {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("DRAVIK_PLUGIN_DIR"); env && *env) {
    dirs.emplace_back(env);
  } else {
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
      std::string dir(exe, size_t(n));
      dir.erase(dir.rfind('/') == std::string::npos ? 0 : dir.rfind('/'));
      dirs.push_back(dir + "/" DRAVIK_RTF_PLUGIN_RELATIVE_DIR);
      dirs.push_back(dir);
    }
    dirs.emplace_back(DRAVIK_RTF_PLUGIN_BUILD_DIR);
  }
  for (std::string& d : dirs) d += "/" DRAVIK_RTF_DOCUMENT_PLUGIN;
  return dirs;
}

// Runs a document mode through the plugin; 1 with a message when it cannot
// be loaded.
int runDocumentMode(int argc, char** argv, const QByteArray& data) {
  std::string why;
  for (const std::string& path : pluginCandidates()) {
    if (::access(path.c_str(), F_OK) != 0) continue;
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      why += std::string(why.empty() ? "" : "; ") + ::dlerror();
      continue;
    }
    auto entry = reinterpret_cast<DravikRtfDocumentMain>(::dlsym(lib, kDravikRtfDocumentMainSymbol));
    if (!entry) {
      why += std::string(why.empty() ? "" : "; ") + path + ": not the tool's document plugin";
      ::dlclose(lib);
      continue;
    }
    return entry(argc, argv, data.constData(), data.size());
  }
  if (why.empty()) why = "no " DRAVIK_RTF_DOCUMENT_PLUGIN " found";
  std::fprintf(stderr, "dravik-rtf: %s needs the document plugin, which cannot be loaded: %s\n", argv[1],
               why.c_str());
  return 1;
}

int usage() {
  std::fputs("usage: dravik-rtf --text FILE | --roundtrip FILE | --load FILE | --html FILE\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  const bool text = std::strcmp(argv[1], "--text") == 0;
  const bool roundtrip = std::strcmp(argv[1], "--roundtrip") == 0;
  const bool load = std::strcmp(argv[1], "--load") == 0;
  const bool html = std::strcmp(argv[1], "--html") == 0;
  if (!text && !roundtrip && !load && !html) return usage();
  FileData file;
  if (!file.read(argv[2])) {
    std::fprintf(stderr, "dravik-rtf: cannot read %s: %s\n", argv[2], std::strerror(errno));
    return 1;
  }
  const QByteArray& data = file.bytes();
  if (text) {
    // The plain-text reader needs no window system, and its text is written
    // as it is read.
    const bool ok = rtf::WritePlainText(data, writeOut) && writeOut("\n");
    return ok && std::fflush(stdout) == 0 ? 0 : 1;
  }
  return runDocumentMode(argc, argv, data);
}
