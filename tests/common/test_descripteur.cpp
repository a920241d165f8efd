// The descriptor owner closes what it holds exactly once, whoever holds it last.
#include <gtest/gtest.h>
#include <fcntl.h>

#include <utility>

#include "common/descripteur.hpp"

using namespace pimola;

namespace {

bool ouvert(int fd) { return fcntl(fd, F_GETFD) != -1; }

}  // namespace

TEST(Descripteur, MovingHandsTheDescriptorOnAndClosesItOnce) {
  int autre = -1;
  {
    Descripteur premier(open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int fd = premier.get();
    ASSERT_TRUE(ouvert(fd));
    Descripteur second(std::move(premier));
    EXPECT_EQ(premier.get(), -1);  // the moved-from state is the point
    EXPECT_EQ(second.get(), fd);
    {
      const Descripteur dernier(std::move(second));
      EXPECT_TRUE(ouvert(fd));  // the moved-from owners closed nothing
    }
    EXPECT_FALSE(ouvert(fd));
    // The system hands the freed number out again; an owner that closed it a
    // second time on its way out would close this file, which is not its own.
    autre = open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(autre, fd);
  }
  EXPECT_TRUE(ouvert(autre));
  close(autre);
}

TEST(Descripteur, AssigningClosesWhatTheTargetHeld) {
  Descripteur cible(open("/dev/null", O_RDONLY | O_CLOEXEC));
  const int ancien = cible.get();
  Descripteur source(open("/dev/zero", O_RDONLY | O_CLOEXEC));
  const int nouveau = source.get();
  cible = std::move(source);
  EXPECT_FALSE(ouvert(ancien));
  EXPECT_EQ(cible.get(), nouveau);
  EXPECT_TRUE(ouvert(nouveau));
  EXPECT_EQ(Descripteur(-1).get(), -1);  // a failed open owns nothing
}
