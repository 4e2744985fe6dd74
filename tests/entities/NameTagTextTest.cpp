// What a name tag shows of the name a server sends.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "render/NameTag.h"

namespace {

// Control characters would draw as boxes or move nothing; a name of
// thousands of characters (a server may send 32767) would cover the screen
// and cost a quad each.
TEST(NameTagText, DropsControlCharactersAndKeepsAtMostTheLimit) {
  const std::u32string longName(40000, U'x');
  const struct {
    std::u32string name;
    std::u32string shown;
  } cases[] = {
      {U"Alice", U"Alice"},
      {U"Zoë Ωμέγα Жук", U"Zoë Ωμέγα Жук"},
      {U"\x1b[31mBob\n", U"[31mBob"},
      {U"\x7f\x85\x9f", U""},
      {U"", U""},
      {longName, longName.substr(0, NameTag::MaxLength)},
      {U"\t" + longName, longName.substr(0, NameTag::MaxLength)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameTag::shownText(c.name), c.shown) << c.name.size() << " characters";
}

using Runs = std::vector<std::pair<std::u32string, unsigned int>>;

Runs runsOf(const std::string& name) {
  Runs runs;
  for (const NameTag::Run& run : NameTag::shownRuns(name))
    runs.emplace_back(run.text, run.colour);
  return runs;
}

// Names carry chat's colour codes, "Â§" for the sign among them: the codes
// colour what follows and never show; the limit counts all runs together.
TEST(NameTagText, ColourCodesColourTheNameAndDoNotShow) {
  const std::string section = "\xC2\xA7";
  const std::string misencoded = "\xC3\x82\xC2\xA7";
  const std::string longName(40, 'x');
  const struct {
    std::string name;
    Runs shown;
  } cases[] = {
      {"Alice", {{U"Alice", 0xFFFFFF}}},
      {section + "cBob", {{U"Bob", 0xFF5555}}},
      {misencoded + "9Al" + section + "rice", {{U"Al", 0x5555FF}, {U"ice", 0xFFFFFF}}},
      {section + "a\n" + section + "lhi\t", {{U"hi", 0x55FF55}}},
      {"Zo\xC3\xAB " + section + "b\xCE\xA9",
       {{U"Zo\u00EB ", 0xFFFFFF}, {U"\u03A9", 0x55FFFF}}},
      {section + "c" + longName + section + "ay",
       {{std::u32string(NameTag::MaxLength, U'x'), 0xFF5555}}},
      {"abc" + section + "e" + longName,
       {{U"abc", 0xFFFFFF}, {std::u32string(NameTag::MaxLength - 3, U'x'), 0xFFFF55}}},
      {section + "e" + section, {}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(runsOf(c.name), c.shown) << c.name;
}

} // namespace
