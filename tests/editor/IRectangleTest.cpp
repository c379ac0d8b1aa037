/*
 * Checks rectangle arithmetic at its edges: which rectangle counts as empty, which points lie
 * inside, when two rectangles overlap, and what their intersection and union are, with the
 * all-zero rectangle as the neutral case.
 */
#include "editor/IRectangle.h"

#include <gtest/gtest.h>

namespace {

TEST(IRectangle, EmptyOnlyWhenAllFourAreZero) {
  EXPECT_TRUE(IRectangle{}.Empty());
  EXPECT_FALSE((IRectangle{5, 5, 5, 5}.Empty())) << "no area, but not the empty rectangle";
  EXPECT_FALSE((IRectangle{0, 0, 0, 1}.Empty()));
}

TEST(IRectangle, ContainsIsExclusiveAtRightAndBottom) {
  const IRectangle r{10, 20, 30, 40};
  EXPECT_TRUE(r.Contains(10, 20));
  EXPECT_TRUE(r.Contains(29, 39));
  EXPECT_FALSE(r.Contains(30, 25));
  EXPECT_FALSE(r.Contains(15, 40));
  EXPECT_FALSE(r.Contains(9, 25));
  EXPECT_FALSE(IRectangle{}.Contains(0, 0));
}

TEST(IRectangle, OverlapIsInclusiveOnOneSideAndStrictOnTheOther) {
  struct Case {
    const char* what;
    IRectangle a, b;
    bool overlaps;
    IRectangle intersection;
  };
  // Touching edges depend on the order of the arguments: {0, 0, 10, 10} with {10, 0, 20, 10}
  // overlaps and gives the zero-width {10, 0, 10, 10}, but the same pair swapped does not.
  const Case cases[] = {
      {"inside", {0, 0, 100, 100}, {10, 10, 20, 20}, true, {10, 10, 20, 20}},
      {"partly", {0, 0, 50, 50}, {40, 30, 90, 80}, true, {40, 30, 50, 50}},
      {"a's right edge on b's left edge", {0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}},
      {"a's left edge on b's right edge", {10, 0, 20, 10}, {0, 0, 10, 10}, false, {}},
      {"a's bottom on b's top", {0, 0, 10, 10}, {0, 10, 10, 20}, true, {0, 10, 10, 10}},
      {"apart", {0, 0, 10, 10}, {30, 30, 40, 40}, false, {}},
      {"an empty one", {}, {0, 0, 10, 10}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
    EXPECT_EQ(Intersection(c.a, c.b), c.intersection);
  }
}

TEST(IRectangle, UnionSkipsTheEmptyRectangle) {
  const IRectangle a{10, 20, 30, 40};
  EXPECT_EQ(Union(IRectangle{}, a), a);
  EXPECT_EQ(Union(a, IRectangle{}), a);
  // Each side takes the outer value: left 0 from b, top 20 from a, right 30 from a, bottom 50 from
  // b.
  EXPECT_EQ(Union(a, IRectangle{0, 25, 15, 50}), (IRectangle{0, 20, 30, 50}));
  EXPECT_EQ(Union(IRectangle{}, IRectangle{}), IRectangle{});
}

}  // namespace
