#pragma once
// The arithmetic of the speed-reading page: words on a screenful of lines
// and the page-turn period at a reading rate.
#include <QByteArray>
#include <QList>

// The lines one page turn scrolls, and the screenful whose words are counted.
constexpr int kScreenLines = 25;
// The shortest period of a window timer; a shorter one runs at this period.
constexpr int kMinTimerPeriodMs = 10;

// Words in one screen line: a word is a maximal run of ASCII letters, walked
// byte by byte (so an apostrophe or hyphen splits a word, digits, punctuation
// and GBK characters count nothing).
int CountLineWords(const QByteArray& line);
// Words on all the lines.
int CountWords(const QList<QByteArray>& lines);

// Milliseconds to read words at rate words per minute: words / rate * 60000
// in floating point, truncated toward zero.
int ReadingPeriodMs(int words, int rate);
// The period the page-turn timer runs at: ReadingPeriodMs raised to the
// shortest timer period, and bounded for rates of 0 or less (no rate at which
// any text is read: the page waits for as long as a timer can).
int PageTurnTimerMs(int words, int rate);

// The rate reached: words read in milliseconds, in words per minute
// (words * 60000 / milliseconds, rounded to the nearest whole number); 0
// when no time has passed.
int ReachedRate(int words, qint64 milliseconds);
