// Chat text as servers write it, read into runs of one colour: the colour
// and format codes, and the section sign that some servers send as the two
// code units of its UTF-8 bytes.

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>
#include <utility>
#include <vector>

#include "protocol/String16.h"
#include "text/ChatText.h"

namespace {

// The section sign, and what a server that writes it as UTF-8 bytes into
// UCS-2 code units ("\u00C2\u00A7") makes of it, both in UTF-8.
const std::string Section = "\xC2\xA7";
const std::string Misencoded = "\xC3\x82\xC2\xA7";

// Each run's text and its colour as 0xRRGGBB.
using Runs = std::vector<std::pair<std::string, unsigned int>>;

Runs runsOf(const std::string& utf8) {
  Runs runs;
  for (const ChatSegment& segment : chatSegments(utf8))
    runs.emplace_back(segment.text, chatColour(segment.colour));
  return runs;
}

struct Case {
  std::string text;
  Runs runs;
};

void expectRuns(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(runsOf(c.text), c.runs) << c.text;
}

const unsigned int Default = 0xFFFFFF;

TEST(ChatText, EveryColourCodeDrawsItsColour) {
  const std::pair<char, unsigned int> palette[] = {
      {'0', 0x000000}, {'1', 0x0000AA}, {'2', 0x00AA00}, {'3', 0x00AAAA},
      {'4', 0xAA0000}, {'5', 0xAA00AA}, {'6', 0xFFAA00}, {'7', 0xAAAAAA},
      {'8', 0x555555}, {'9', 0x5555FF}, {'a', 0x55FF55}, {'b', 0x55FFFF},
      {'c', 0xFF5555}, {'d', 0xFF55FF}, {'e', 0xFFFF55}, {'f', 0xFFFFFF},
  };
  for (const auto& [code, rgb] : palette) {
    const Runs expected = {{"<", Default}, {"word", rgb}};
    EXPECT_EQ(runsOf("<" + Section + code + "word"), expected) << code;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(code)));
    EXPECT_EQ(runsOf("<" + Section + upper + "word"), expected) << upper;
  }
}

// Format codes and unknown codes are dropped and leave the colour as it
// was; "r" goes back to the default colour; a sign with nothing after it is
// dropped.
TEST(ChatText, FormatResetAndUnknownCodesAreNeverPrinted) {
  expectRuns({
      {Section + "c" + Section + "lbold " + Section + "kmagic " + Section + "mstruck " +
           Section + "nunder " + Section + "oitalic",
       {{"bold magic struck under italic", 0xFF5555}}},
      {Section + "9blue" + Section + "r plain", {{"blue", 0x5555FF}, {" plain", Default}}},
      {Section + "rplain", {{"plain", Default}}},
      {Section + "x" + Section + "z" + Section + "?odd", {{"odd", Default}}},
      {Section + "\xC3\xA9" + "accent", {{"accent", Default}}},
      {"end" + Section, {{"end", Default}}},
      {Section + "e" + Section, {}},
      {Section, {}},
      {Section + Section + "aa", {{"aa", Default}}},
  });
}

// "Â§" is taken for the section sign wherever it stands; an "Â" before
// anything else stays.
TEST(ChatText, MisencodedSectionSignsAreReadAsSectionSigns) {
  expectRuns({
      {Misencoded + "cred", {{"red", 0xFF5555}}},
      {"<" + Misencoded + "9Bo" + Misencoded + "r> hi",
       {{"<", Default}, {"Bo", 0x5555FF}, {"> hi", Default}}},
      {Misencoded + "a" + "one " + Section + "btwo", {{"one ", 0x55FF55}, {"two", 0x55FFFF}}},
      {Misencoded + "lbold", {{"bold", Default}}},
      {"end" + Misencoded, {{"end", Default}}},
      {"\xC3\x82" "b \xC3\x82", {{"\xC3\x82" "b \xC3\x82", Default}}},
      {"\xC3\x82" + Misencoded + "6gold", {{"\xC3\x82", Default}, {"gold", 0xFFAA00}}},
      {"\xC3\x82\xC3\x82" "\xC2\xA7", {{"\xC3\x82", Default}}},
  });
  EXPECT_EQ(withoutColourCodes(Misencoded + "cServer " + Misencoded + "lrestarting"),
            "Server restarting");
}

// From the wire: the code units U+00C2 U+00A7 in a UTF-8 locale.
TEST(ChatText, MisencodedSignFromTheWireColoursTheText) {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const char units[] = {0x00, char(0xC2), 0x00, char(0xA7), 0x00, 'c', 0x00, 'H', 0x00, 'i'};
  const Runs runs = runsOf(String16::decode(units, sizeof units / 2));
  std::setlocale(LC_CTYPE, previous.c_str());
  EXPECT_EQ(runs, (Runs{{"Hi", 0xFF5555}}));
}

} // namespace
