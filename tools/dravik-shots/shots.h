#pragma once
// The pictures dravik-shots draws, each set into a folder of its own choosing.
#include <QString>

// The navigation bar in its looks: large and small icons, hover and press,
// scrolling, a drag's mark, the tree folder, the menu, the rename editor, and
// strips of the folder slide's steps. 0 when every picture was written.
int DrawNavBarShots(const QString& dir);

// Every step of the demo library's tour, the whole main window at 1400 × 900,
// named "NNN what.png". The demo library is copied from source/content/demo.
int DrawTourShots(const QString& dir, const QString& source);
