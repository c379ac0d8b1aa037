// The host's scale as the editor takes it: always one it draws at, whatever the host sends.

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

#include "HostedEditor.h"
#include "editor/IContentScale.h"

namespace editortest {
namespace {

constexpr double kSmallest = kContentScales[0];
constexpr double kLargest = kContentScales[std::size(kContentScales) - 1];

TEST(ContentScale, EveryRequestGivesTheNearestSupportedScale) {
  const struct {
    const char* name;
    double requested;
    double taken;
  } cases[] = {
      {"zero", 0.0, kSmallest},
      {"negative", -2.0, kSmallest},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), kSmallest},
      {"below the smallest", 0.5, kSmallest},
      {"absurd", 4.5, kLargest},
      {"infinite", std::numeric_limits<double>::infinity(), kLargest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestContentScale(c.requested), c.taken);
  }
  for (double scale : kContentScales) EXPECT_EQ(NearestContentScale(scale), scale);
}

// The editor draws at scale 1 only, so far: a host's 2 leaves it as it is.
TEST(ContentScale, TheEditorAnswersTheScaleItTakesAndKeepsItsSize) {
  HostedEditor editor;
  IEditorLink& link = editor.Ui();
  for (double requested : {2.0, std::numeric_limits<double>::quiet_NaN(), 1.0}) {
    SCOPED_TRACE(requested);
    EXPECT_EQ(link.SetContentScale(requested), NearestContentScale(requested));
    EXPECT_EQ(editor.Ui().ContentScale(), NearestContentScale(requested));
    EXPECT_EQ(link.Width(), 736);
    EXPECT_EQ(link.Height(), 512);
  }
}

}  // namespace
}  // namespace editortest
