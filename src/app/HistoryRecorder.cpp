#include "app/HistoryRecorder.h"

#include "app/DravikView.h"
#include "library/Session.h"
#include "library/StudyHistory.h"
#include "pages/drills/SpeedReadingPage.h"

namespace {

QByteArray UserOf(const CDravikView* view) {
  const CSession* s = view->GetDocument();
  return s ? s->UserName() : QByteArray();
}

}  // namespace

void ConnectStudyHistory(CDravikView* view) {
  QObject::connect(view->speedReadingPage(), &CSpeedReadingPage::passageFinished, view,
                   [view](const QByteArray& lesson, int chosen, int reached) {
                     history::Record(UserOf(view), history::SpeedEvent(lesson, chosen, reached));
                   });
}
