/*
 * Passes in-memory sounds to the program's shared player.
 */
#include "media/SoundBuffer.h"

#include "media/SoundPlayer.h"

void PlaySoundBufferAsync(const QByteArray& wav, const QByteArray& label) {
  // Null without an application object: nothing plays.
  if (IFeedbackSounds* s = ProgramSounds()) s->PlayBufferAsync(wav, label);
}
