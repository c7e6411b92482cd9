// Feedback sounds on their own libmpv core, to mpv's null audio output.
#include <gtest/gtest.h>

#include "media/SoundPlayer.h"
#include "platform/file.h"
#include "mediatest.h"

namespace {

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseNullAudio();
    lib.write(QStringLiteral("tone.wav"), Fixture("tone.wav"));      // 3 s
    lib.write(QStringLiteral("excellnt.wav"), Fixture("blip.wav"));  // 0.3 s
    lib.write(QStringLiteral("broken.wav"), "RIFF....WAVEjunk");
  }
  void TearDown() override { sounds.StopSound(); }
  TempLibrary lib;
  CFeedbackSounds sounds;
};

TEST_F(SoundTest, PlaysAsynchronouslyToItsEnd) {
  sounds.PlaySoundAsync("excellnt.wav");
  // The call returns before the sound is heard: its start comes later,
  // reported to the event loop, and the sound still counts as playing.
  EXPECT_EQ(sounds.SoundsStarted(), 0) << "the call does not wait for the sound";
  EXPECT_TRUE(sounds.IsSoundPlaying());
  EXPECT_EVENTUALLY(sounds.SoundsStarted() == 1);
  EXPECT_TRUE(sounds.IsSoundPlaying());
  EXPECT_EQ(sounds.CurrentSound(), QByteArray("excellnt.wav"));
  QTest::qWait(150);
  EXPECT_TRUE(sounds.IsSoundPlaying()) << "the short sound is not cut short";
  EXPECT_TRUE(WaitFor([&] { return !sounds.IsSoundPlaying(); }, 2000));
}

// A sound whose name holds half a double-byte character is found under the
// escape the path rules keep such a name under on disk.
TEST_F(SoundTest, NameWithHalfACharacterPlays) {
  SaveFileAtomic("half\xB0.wav", Fixture("blip.wav"));
  sounds.PlaySoundAsync("half\xB0.wav");
  EXPECT_EQ(sounds.CurrentSound(), QByteArray("half\xB0.wav"));
  EXPECT_TRUE(WaitFor([&] { return !sounds.IsSoundPlaying(); }, 2000)) << "it plays to its end";
}

TEST_F(SoundTest, NewSoundCutsOffTheOneStillPlaying) {
  sounds.PlaySoundAsync("tone.wav");
  QTest::qWait(200);
  ASSERT_EQ(sounds.CurrentSound(), QByteArray("tone.wav"));
  sounds.PlaySoundAsync("EXCELLNT.WAV");  // found ignoring case, as on Windows
  EXPECT_EQ(sounds.CurrentSound(), QByteArray("EXCELLNT.WAV"));
  // Once the short sound is over nothing plays: the tone would run 2.5 s more.
  EXPECT_TRUE(WaitFor([&] { return !sounds.IsSoundPlaying(); }, 1500));
}

TEST_F(SoundTest, MissingOrBrokenFilePlaysNothingAndEndsTheSoundPlaying) {
  for (const char* path : {"error.wav", "broken.wav", ""}) {
    SCOPED_TRACE(path);
    // The tone's own start is counted first, however slowly the core opens
    // it: only what begins after it counts against the missing file.
    const int before = sounds.SoundsStarted();
    sounds.PlaySoundAsync("tone.wav");
    ASSERT_TRUE(WaitFor([&] { return sounds.SoundsStarted() > before; }, 5000));
    ASSERT_TRUE(sounds.IsSoundPlaying());
    const int started = sounds.SoundsStarted();
    sounds.PlaySoundAsync(path);
    EXPECT_TRUE(WaitFor([&] { return !sounds.IsSoundPlaying(); }, 1000));
    EXPECT_EQ(sounds.SoundsStarted(), started) << "nothing began to be heard";
  }
  sounds.PlaySoundAsync("tone.wav");
  sounds.StopSound();
  EXPECT_FALSE(sounds.IsSoundPlaying());
}

}  // namespace
