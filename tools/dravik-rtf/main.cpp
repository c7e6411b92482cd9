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
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

#include "rtf/rtfreader.h"
#include "rtfdocumentplugin.h"

namespace {

// The bytes of a file, read whole: a regular file in one read of its size,
// anything else (or a file that grows meanwhile) a block at a time. A large
// file goes into memory of 2 MiB pages where the system has them: each
// fresh 4 KiB page costs a fault, and those made reading a 10 MB lesson
// spend a fifth of its time in the kernel.
class FileData {
 public:
  FileData() = default;
  FileData(const FileData&) = delete;
  FileData& operator=(const FileData&) = delete;
  ~FileData() { std::free(m_mem); }

  bool read(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    qsizetype size = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) size = qsizetype(st.st_size);
    const bool ok = size >= kHuge ? readLarge(fd, size) : readBlocks(fd, size + 1);
    const int e = errno;
    ::close(fd);
    errno = e;
    return ok;
  }

  const QByteArray& bytes() const { return m_bytes; }

 private:
  static constexpr qsizetype kHuge = 2 << 20;

  bool readLarge(int fd, qsizetype size) {
    // One byte more than the size, to see the end in the same read.
    const qsizetype capacity = (size + 1 + kHuge - 1) / kHuge * kHuge;
    m_mem = static_cast<char*>(std::aligned_alloc(size_t(kHuge), size_t(capacity)));
    if (!m_mem) return readBlocks(fd, size + 1);
#ifdef MADV_HUGEPAGE
    ::madvise(m_mem, size_t(capacity), MADV_HUGEPAGE);  // only advice: without it, small pages
#endif
    qsizetype got = 0;
    while (got < capacity) {
      const ssize_t n = ::read(fd, m_mem + got, size_t(capacity - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) {
        m_bytes = QByteArray::fromRawData(m_mem, got);
        return true;
      }
      got += n;
    }
    // The file grew: the rest a block at a time.
    m_bytes = QByteArray(m_mem, got);
    return readBlocks(fd, got + (1 << 16));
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

  char* m_mem = nullptr;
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
