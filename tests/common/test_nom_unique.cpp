#include <gtest/gtest.h>

#include <string>

#include "common/nom_unique.hpp"

using namespace pimola;

// Only the prefix and exactly six ASCII letters or digits: a name near it
// (longer, shorter, another separator, accented) is not of that form. The
// form alone cannot tell a word of six letters ("backup") from a unique name.
TEST(NomUnique, OnlyThePrefixThenSixLettersOrDigits) {
  const std::pair<std::string, bool> cas[] = {
      {"pimola.conf.Ab12Cd", true},    {"pimola.conf.backup", true},   {"pimola.conf.000000", true},
      {"pimola.conf.Ab12C", false},    {"pimola.conf.Ab12Cde", false}, {"pimola.conf-Ab12Cd", false},
      {"pimola.conf.Ab12C-", false},   {"pimola.conf.Ab 12C", false},  {"pimola.conf.\xc3\xa9" "bcde", false},
      {"xpimola.conf.Ab12Cd", false},  {"pimola.conf.", false},        {"", false},
  };
  for (const auto& [nom, attendu] : cas) EXPECT_EQ(nom_unique_de(nom, "pimola.conf."), attendu) << nom;
  EXPECT_TRUE(nom_unique_de(".mains.pimola-zZ09aA", ".mains.pimola-"));
  EXPECT_FALSE(nom_unique_de("mains.copie-en-cours", ".mains.pimola-"));
}
