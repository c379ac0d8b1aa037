// Telling a double click from two presses, as the Windows system does.

#include <gtest/gtest.h>

#include "editor/x11/IDoubleClickDetector.h"

namespace {

// One press given to the detector and the answer expected for that very press. The time is an
// unsigned 32-bit count, so that a case can run past its wrap-around.
struct Press {
  unsigned button;
  uint32_t time;
  int x;
  int y;
  bool completes;
};

TEST(DoubleClickDetector, SecondPressOfTheSameButtonSoonAndNearCompletesOne) {
  struct Case {
    const char* name;
    std::vector<Press> presses;
  };
  constexpr uint32_t kLimit = IDoubleClickDetector::kDoubleClickMilliseconds;
  constexpr int kSlop = IDoubleClickDetector::kDoubleClickSlop;
  // The limits themselves still count: 1000 + kLimit completes, 1001 + kLimit does not, and each
  // axis may differ by kSlop. In the wrap-around case the unsigned difference 0x40 - 0xffffff00 is
  // 0x140, or 320 ms, although the second stamp is the smaller number.
  const Case cases[] = {
      {"quick and in place", {{1, 1000, 50, 50, false}, {1, 1100, 50, 50, true}}},
      {"at the limit of time and place", {{1, 1000, 50, 50, false}, {1, 1000 + kLimit, 50 + kSlop, 50 - kSlop, true}}},
      {"too late", {{1, 1000, 50, 50, false}, {1, 1001 + kLimit, 50, 50, false}}},
      {"too far", {{1, 1000, 50, 50, false}, {1, 1100, 50 + kSlop + 1, 50, false}}},
      {"another button", {{1, 1000, 50, 50, false}, {3, 1100, 50, 50, false}, {3, 1200, 50, 50, true}}},
      {"a third press starts anew", {{1, 1000, 50, 50, false}, {1, 1100, 50, 50, true}, {1, 1200, 50, 50, false},
                                     {1, 1300, 50, 50, true}}},
      {"across the time stamp's wrap-around", {{1, 0xffffff00u, 5, 5, false}, {1, 0x40, 5, 5, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new detector for each case, so that no press left over from the case before can pair with
    // the first one here.
    IDoubleClickDetector detector;
    for (const Press& press : c.presses) {
      EXPECT_EQ(detector.IsDoubleClick(press.button, press.time, press.x, press.y), press.completes);
    }
  }
}

TEST(DoubleClickDetector, ForgettingStartsANewSeries) {
  IDoubleClickDetector detector;
  EXPECT_FALSE(detector.IsDoubleClick(1, 1000, 5, 5));
  // Without this the press at 1100 would pair with the one at 1000; now it is the first of a new
  // pair, which 1200 completes.
  detector.Forget();
  EXPECT_FALSE(detector.IsDoubleClick(1, 1100, 5, 5));
  EXPECT_TRUE(detector.IsDoubleClick(1, 1200, 5, 5));
}

}  // namespace
