/*
 * Checks that seeded draws replay, that default-built generators differ and that both bounds can
 * come up.
 */
#include <gtest/gtest.h>

#include <array>

#include "common/hasard.hpp"

using pimola::Hasard;

TEST(Hasard, SameSeedReplaysTheSameDraws) {
  Hasard a(42), b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.entier(0, 1000), b.entier(0, 1000));
}

TEST(Hasard, SystemSeedsDiffer) {
  Hasard a, b;
  int egaux = 0;
  // Chance matches are tolerated; only 20 equal pairs out of 20 fail.
  for (int i = 0; i < 20; ++i) egaux += a.entier(0, 1 << 30) == b.entier(0, 1 << 30);
  EXPECT_LT(egaux, 20);
}

TEST(Hasard, DrawsStayInRangeAndCoverIt) {
  Hasard h(7);
  std::array<int, 281> vus{};
  // About 356 draws per value (100000 / 281), so a value left at zero is hardly chance.
  for (int i = 0; i < 100000; ++i) {
    const int y = h.entier(0, 280);
    ASSERT_GE(y, 0);
    ASSERT_LE(y, 280);
    ++vus[y];
    const double r = h.reel();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
  for (int n : vus) EXPECT_GT(n, 0);
}
