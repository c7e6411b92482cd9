#pragma once
// The waits in which the user-interface thread blocks on purpose, gathered
// in one place. Each keeps the thread for a short, bounded time because the
// caller's next step needs what the wait brings, and nothing else of the
// program may run in between:
//
// - PlayerOpen: opening a recording waits (at most two seconds; a few tens of
//   milliseconds for an MP3) until the file is loaded, because the dictation
//   page reads the recording's length right after opening it, and a page's
//   next call must find the file open.
// - SplashFade: the splash fades in before the sign-in dialog is shown, as
//   the window system's own animation would, with the window repainting and
//   user input held back.
// - SignInSplash: the sign-in dialog keeps the splash in front for its fixed
//   display time before the dialog itself appears. (Its end is a timer now:
//   see the login dialog.)
// - FolderSlide: the navigation bar's folder slide steps at a fixed pace.
//
// The waits that need none of this are timers or animations instead.
#include <functional>

enum class BlockingWait { PlayerOpen, SplashFade, SignInSplash, FolderSlide };

// Runs step(msLeft) until it returns true (done) or ms have passed; each
// step is expected to wait by itself (for an event, a repaint or a sleep) for
// at most msLeft. True when the wait ended because step said it was done.
bool BlockUiThread(BlockingWait why, int ms, const std::function<bool(int msLeft)>& step);

// Sleeps ms milliseconds without running any events.
void SleepUiThread(BlockingWait why, int ms);
