#pragma once
// The program's blocking waits on the interface thread, in one place. A wait
// here processes no events at all: nothing the user does is handled and no
// timer fires until it returns. Each caller says why it must block rather
// than run on a timer; new code should prefer a timer or an animation.
//
// Callers:
// - the navigation bar's folder slide (navbar/NavBarCtrl.cpp): the folder
//   change returns only when the slide is over, and its notification and the
//   final repaint follow it; the steps are painted at once, so a queued event
//   could only see a half-slid bar.

// Pauses the calling (interface) thread for ms milliseconds; nothing for ms <= 0.
void BlockUiThread(int ms);
