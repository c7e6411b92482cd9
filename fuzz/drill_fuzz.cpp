// Fuzz target: the multiple-choice drill reader on arbitrary file content.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "pages/drills/DrillFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const DrillSet set = ParseDrill(bytes);
  qsizetype total = 0;
  for (const DrillQuestion& q : set) {
    // No field holds a line end, no answer key a blank.
    if (q.answer.contains(' ') || q.answer.contains('\n') || q.text.contains('\n')) std::abort();
    int right = 0;
    for (int letter = 0; letter < 4; ++letter) right += IsRightOption(q, letter);
    if (right > 1) std::abort();
    total += q.text.size() + q.answer.size();
    for (const QByteArray& o : q.options) total += o.size();
  }
  // The fields are parts of the file, so they are never more than it.
  if (total > bytes.size()) std::abort();
  return 0;
}
