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
// - the splash's fade (splash/FadeSplash.cpp): a blend of about half a
//   second that steps every 10 ms with the window repainting in between, as
//   the window system's own animation blocks; user input and timers wait, so
//   the dialog under the splash cannot be used before it is in front.
// - the sign-in dialog's splash time (users/LoginDlg.cpp): the splash stays
//   two seconds before the dialog is built and shown; the splash's own
//   display timer starts counting only once the dialog's event loop runs,
//   which is what makes it fade out right after the dialog appears. A timer
//   here would let that display time run out during the wait.
// - the player's open (media/AudioPlayer.cpp): setting a file returns only
//   once the file is loaded or has failed (at most two seconds; an MP3 loads
//   in a few tens of milliseconds, the first one also loads the audio plugin),
//   because the dictation page reads the recording's length right after it
//   and the pages' next calls (play, seek) need the file open. The same wait
//   opens the file again when a player whose page was left gave its core
//   back and is played, sought or stopped: that call needs the file open.

#include <functional>

// Pauses the calling (interface) thread for ms milliseconds; nothing for ms <= 0.
void BlockUiThread(int ms);

// Runs step(msLeft) until it returns true (done) or ms milliseconds have
// passed; each step waits by itself (for an event of a library, say) for at
// most msLeft. True when step said it was done.
bool BlockUiThreadUntil(int ms, const std::function<bool(int msLeft)>& step);
