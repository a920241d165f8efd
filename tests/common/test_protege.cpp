// What C calls runs through protege: an exception thrown inside is logged
// under the handler's name and the fallback comes back, never a crash.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/protege.hpp"

using namespace pimola;

namespace {

std::vector<std::string> journal;

void note(const char* nom, const char* quoi) { journal.push_back(std::string(nom) + ": " + quoi); }

class Protege : public ::testing::Test {
protected:
  void SetUp() override {
    journal.clear();
    ancien_ = journal_exception();
    journal_exception() = note;
  }
  void TearDown() override { journal_exception() = ancien_; }

private:
  JournalException ancien_ = nullptr;
};

}  // namespace

TEST_F(Protege, AnExceptionIsLoggedAndTheFallbackGiven) {
  EXPECT_EQ(protege("on_clic", [] () -> int { throw std::runtime_error("boum"); }, 7), 7);
  protege("on_rien", [] { throw 42; });
  EXPECT_EQ(journal, (std::vector<std::string>{"on_clic: boum", "on_rien: unknown exception"}));
}

TEST_F(Protege, WithoutExceptionTheBodyRunsAndGivesItsValue) {
  int fois = 0;
  protege("compte", [&] { ++fois; });
  EXPECT_EQ(protege("valeur", [] { return 3; }, 0), 3);
  EXPECT_EQ(fois, 1);
  EXPECT_TRUE(journal.empty());
}

// A logger that throws itself still ends at the edge.
TEST_F(Protege, ALoggerThatThrowsIsContained) {
  journal_exception() = [](const char*, const char*) { throw std::runtime_error("journal"); };
  EXPECT_EQ(protege("x", [] () -> bool { throw std::bad_alloc(); }, false), false);
}
