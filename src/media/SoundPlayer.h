#pragma once
// Feedback sounds: a WAV file played asynchronously on a libmpv core of its
// own, cutting off any sound still playing (as the Windows sound call with
// SND_ASYNC does). One player serves the whole program.
#include <QByteArray>

// Starts the sound at programPath (GBK, relative to the working directory)
// and returns at once. Any sound still playing ends first. An empty path only
// stops the sound; a missing or unplayable file plays nothing.
void PlaySoundAsync(const QByteArray& programPath);
// Ends the sound that is playing, if any.
void StopSound();
// True while a sound plays.
bool IsSoundPlaying();
// The path of the sound that plays; empty when none does.
QByteArray CurrentSound();
