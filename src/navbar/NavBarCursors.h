#pragma once
// The navigation bar's three cursors, drawn in code.
#include <QCursor>

namespace navbar {

// A pointing hand, the fingertip at the hot spot (6, 0): over folder buttons.
QCursor HandCursorShape();
// An arrow with a plus sign and a small dotted rectangle, hot spot (11, 8): a drag over a drop place.
QCursor DragCursorShape();
// A circle with a bar across it, hot spot (17, 15): a drag where nothing can be dropped.
QCursor NoDropCursorShape();

}  // namespace navbar
