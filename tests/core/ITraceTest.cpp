// Traces and the fixed-width text copy.
#include "core/ITrace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/ITextCopy.h"

namespace {

// The wanted name is the qualified one right before the parameter list, so return types, "virtual"
// and a trailing const drop out. Text without a parenthesis passes through whole, and empty text
// stays empty.
TEST(ITrace, OperationNameIsClassAndOperation) {
  const struct {
    const char* function;
    const char* name;
  } cases[] = {
      {"bool IPlugBase::LegalIO(int, int) const", "IPlugBase::LegalIO"},
      {"IPlugBase::IPlugBase(const IPlugIdentity&)", "IPlugBase::IPlugBase"},
      {"virtual int IPlugBase::UnserializeParams(const IChunkBuffer&, int)",
       "IPlugBase::UnserializeParams"},
      {"const char* IPlugBase::PresetName(int) const", "IPlugBase::PresetName"},
      {"Plain", "Plain"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    char out[64];
    ITraceOperationName(c.function, out, sizeof out);
    EXPECT_STREQ(out, c.name);
  }
  // Five bytes leave room for four characters and the terminator, so "IPlugBase::LoadPreset" is
  // cut to "IPlu".
  char small[5];
  ITraceOperationName("void IPlugBase::LoadPreset(int)", small, sizeof small);
  EXPECT_STREQ(small, "IPlu");
}

// Keep copies the line into this string, so the check can read it after ITraceWrite has returned.
std::string gLastLine;
void Keep(const char* line) { gLastLine = line; }

TEST(ITrace, LineNamesTheOperationThenTheMessage) {
  SetTraceSink(Keep);
  ITraceWrite("void IPlugBase::ModifyCurrentPreset(const char*)", "%d %s", 3, "Dub");
  // Takes Keep out again before the check, so traces from later tests do not land in gLastLine.
  SetTraceSink(nullptr);
  EXPECT_EQ(gLastLine, "IPlugBase::ModifyCurrentPreset: 3 Dub");
}

// The year stays zero in both times, so a turn of the year shows itself through tm_yday alone.
std::tm At(int yday, int hour, int minute) {
  std::tm time{};
  time.tm_yday = yday;
  time.tm_hour = hour;
  time.tm_min = minute;
  return time;
}

// Worked case "new year east": day 0 against day 364 counts as one day ahead, so 30 + 1440 - 1410
// gives 60 minutes. "New year west" is the reverse: 1320 - 1440 - 180 gives -300.
TEST(ITrace, UtcOffsetAcrossDaysAndTheTurnOfTheYear) {
  const struct {
    const char* what;
    std::tm local, universal;
    int minutes;
  } cases[] = {
      {"same day, east", At(100, 14, 30), At(100, 12, 0), 150},
      {"same day, west", At(100, 7, 0), At(100, 12, 0), -300},
      {"local already tomorrow", At(101, 1, 0), At(100, 23, 0), 120},
      {"local still yesterday", At(99, 20, 0), At(100, 1, 0), -300},
      {"new year east", At(0, 0, 30), At(364, 23, 30), 60},
      {"new year west", At(365, 22, 0), At(0, 3, 0), -300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ITraceUtcOffsetMinutes(c.local, c.universal), c.minutes);
  }
}

TEST(ITrace, TimeStampHasDateTimeAndOffset) {
  const std::string stamp = ITraceTimeStamp(0).text;
  // "YYYYmmdd HH:MM +hhmm" for the epoch in whatever zone the machine is in.
  ASSERT_EQ(stamp.size(), 20u) << stamp;
  // West of Greenwich the epoch still falls on the last evening of 1969.
  EXPECT_TRUE(stamp.substr(0, 4) == "1970" || stamp.substr(0, 4) == "1969") << stamp;
  EXPECT_TRUE(stamp[15] == '+' || stamp[15] == '-') << stamp;
}

TEST(CopyText, CutsToTheFieldAndAlwaysEndsWithAZero) {
  const struct {
    const char* source;
    size_t capacity;
    const char* expected;
  } cases[] = {
      {"Delay", 32, "Delay"}, {"Delay", 6, "Delay"}, {"Delay", 5, "Dela"},
      {"Delay", 1, ""},       {nullptr, 8, ""},      {"", 8, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    char field[40];
    // The filler makes a write beyond the given capacity visible to the loop below.
    std::memset(field, '#', sizeof field);
    CopyText(field, c.capacity, c.source);
    EXPECT_STREQ(field, c.expected);
    for (size_t i = c.capacity; i < sizeof field; ++i) ASSERT_EQ(field[i], '#');
  }
  // With no capacity there is no room even for the terminator, so nothing may be written.
  char untouched = '#';
  CopyText(&untouched, 0, "x");
  EXPECT_EQ(untouched, '#');
}

}  // namespace
