#pragma once
// Records the study events the pages announce into the signed-in user's
// history (library/StudyHistory.h). The pages say what happened through
// their signals and know nothing of the history; the user is the view's
// session at the moment of the event, so one user's work never lands in
// another's history.
class CDravikView;

void ConnectStudyHistory(CDravikView* view);
