#ifndef TEXT_CHAT_TEXT_H
#define TEXT_CHAT_TEXT_H

// Chat text carries colour codes: the section sign followed by one
// character. "0" to "9" and "a" to "f" (either case) choose one of sixteen
// colours until the next code, "r" returns to the default colour, and every
// other code (the formatting codes "k" to "o" among them) is dropped without
// effect, as is a sign that ends the text. Some servers write the sign's two
// UTF-8 bytes as two UCS-2 code units, which read as "Â§": that is taken
// for the sign too. Player names and window titles carry the same codes.
// Plain functions, without the engine.

#include <string>
#include <vector>

struct ChatSegment {
  std::string text;
  // 0 to 15, or -1 for the default colour.
  int colour = -1;
};

// The UTF-8 text in runs of one colour, codes removed; no run is empty.
std::vector<ChatSegment> chatSegments(const std::string& utf8);

// The UTF-8 text without its colour codes.
std::string withoutColourCodes(const std::string& utf8);

// The colour of a code, as 8-bit red, green and blue packed into 0xRRGGBB.
unsigned int chatColour(int colour);

#endif
