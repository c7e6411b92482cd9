// Words spoken by the real espeak-ng library into a buffer (no sound device
// is involved): the audio of a word, a request cut off by the next one, and
// the messages for a missing library, missing voice data and a missing voice.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest/QTest>
#include <cstdlib>

#include "speech/Speaker.h"

using speech::Audio;
using speech::CSpeaker;
using speech::SpeakerOptions;

namespace {

// Waits until spy has a signal or seconds pass.
bool WaitFor(QSignalSpy& spy, int seconds = 10) {
  for (int i = 0; i < seconds * 20 && spy.isEmpty(); ++i) spy.wait(50);
  return !spy.isEmpty();
}

int Peak(const Audio& a) {
  int peak = 0;
  const auto* s = reinterpret_cast<const qint16*>(a.samples.constData());
  for (int i = 0; i < a.sampleCount(); ++i) peak = std::max(peak, std::abs(int(s[i])));
  return peak;
}

}  // namespace

TEST(Speaker, AWordGivesAudioOfAPlausibleLength) {
  CSpeaker speaker;
  QSignalSpy spoken(&speaker, &CSpeaker::spoken);
  QSignalSpy failed(&speaker, &CSpeaker::failed);
  struct Case {
    const char* word;
    double minSeconds, maxSeconds;
  };
  // A word of one syllable and one of four; espeak speaks at about 175
  // words a minute, with a little silence at the end.
  for (const Case& c : {Case{"go", 0.15, 1.0}, Case{"international", 0.6, 2.0}}) {
    spoken.clear();
    const int request = speaker.Speak(QString::fromLatin1(c.word));
    ASSERT_TRUE(WaitFor(spoken)) << c.word << ": "
                                 << (failed.isEmpty() ? "" : failed[0][1].toString().toStdString());
    EXPECT_EQ(spoken[0][0].toInt(), request);
    const Audio a = spoken[0][1].value<Audio>();
    EXPECT_GT(a.sampleRate, 8000) << c.word;
    EXPECT_GE(a.seconds(), c.minSeconds) << c.word;
    EXPECT_LE(a.seconds(), c.maxSeconds) << c.word;
    // Speech, not silence.
    EXPECT_GT(Peak(a), 2000) << c.word;
  }
  EXPECT_FALSE(speaker.busy());
  EXPECT_TRUE(failed.isEmpty());
}

TEST(Speaker, ASecondRequestCutsOffTheFirst) {
  CSpeaker speaker;
  QSignalSpy spoken(&speaker, &CSpeaker::spoken);
  // A long text (tens of seconds of speech) and then, at once, a word.
  QString longText;
  for (int i = 0; i < 40; ++i) longText += QStringLiteral("This sentence is spoken for a long time. ");
  const int first = speaker.Speak(longText);
  const int second = speaker.Speak(QStringLiteral("yes"));
  EXPECT_EQ(second, first + 1);
  ASSERT_TRUE(WaitFor(spoken));
  // Give a late report of the first request every chance to arrive.
  QTest::qWait(300);
  ASSERT_EQ(spoken.size(), 1);
  EXPECT_EQ(spoken[0][0].toInt(), second);
  EXPECT_LT(spoken[0][1].value<Audio>().seconds(), 2.0);

  // A request cancelled while it is made reports nothing at all.
  spoken.clear();
  speaker.Speak(longText);
  speaker.Cancel();
  EXPECT_FALSE(speaker.busy());
  QTest::qWait(500);
  EXPECT_TRUE(spoken.isEmpty());
  // And the speaker still speaks afterwards.
  speaker.Speak(QStringLiteral("again"));
  EXPECT_TRUE(WaitFor(spoken));
}

TEST(Speaker, SaysWhyItCannotSpeak) {
  QTemporaryDir emptyData;
  struct Case {
    const char* what;
    SpeakerOptions options;
    QString expected;
  };
  SpeakerOptions noLibrary;
  noLibrary.library = QStringLiteral("libespeak-ng-none.so.9");
  SpeakerOptions noData;
  noData.dataPath = emptyData.path();
  SpeakerOptions noVoice;
  noVoice.voices = {QStringLiteral("xx-none")};
  const Case cases[] = {
      {"no library", noLibrary, QStringLiteral("无法载入发音库 libespeak-ng-none.so.9")},
      {"no voice data", noData, QStringLiteral("没有找到发音数据")},
      {"no voice", noVoice, speech::NoVoiceMessage({QStringLiteral("xx-none")})},
  };
  for (const Case& c : cases) {
    CSpeaker speaker(c.options);
    QSignalSpy failed(&speaker, &CSpeaker::failed);
    QSignalSpy spoken(&speaker, &CSpeaker::spoken);
    const int request = speaker.Speak(QStringLiteral("word"));
    ASSERT_TRUE(WaitFor(failed)) << c.what;
    EXPECT_EQ(failed[0][0].toInt(), request);
    EXPECT_TRUE(failed[0][1].toString().startsWith(c.expected))
        << c.what << ": " << failed[0][1].toString().toStdString();
    EXPECT_TRUE(spoken.isEmpty());
    EXPECT_FALSE(speaker.busy());
  }
  // A speaker with the library's own data speaks again after those.
  CSpeaker good;
  QSignalSpy spoken(&good, &CSpeaker::spoken);
  good.Speak(QStringLiteral("word"));
  EXPECT_TRUE(WaitFor(spoken));
}

TEST(Speaker, WavFileOfTheAudio) {
  Audio a;
  a.sampleRate = 22050;
  const qint16 samples[] = {0, 1000, -1000, 32767, -32768};
  a.samples = QByteArray(reinterpret_cast<const char*>(samples), sizeof samples);
  const QByteArray wav = speech::WavFile(a);
  ASSERT_EQ(wav.size(), 44 + 10);
  EXPECT_EQ(wav.left(4), "RIFF");
  EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 4), 36u + 10u);
  EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 20), 1);  // PCM
  EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 22), 1);  // mono
  EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 22050u);
  EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 28), 44100u);
  EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 34), 16);
  EXPECT_EQ(wav.mid(36, 4), "data");
  EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 40), 10u);
  EXPECT_EQ(qFromLittleEndian<qint16>(wav.constData() + 44 + 6), 32767);
  EXPECT_EQ(qFromLittleEndian<qint16>(wav.constData() + 44 + 8), -32768);
}
