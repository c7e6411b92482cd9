#pragma once
// A feedback sound made in memory (a WAV file's bytes), played like the
// sound files of SoundPlayer.h: asynchronously, cutting off any sound still
// playing, on the program's sounds (IFeedbackSounds::PlayBufferAsync).
#include <QByteArray>

// Starts the WAV in wav and returns at once. While it plays, CurrentSound()
// is label. An empty wav only stops the sound.
void PlaySoundBufferAsync(const QByteArray& wav, const QByteArray& label);
