/*
 * Converts text between the C library's current locale encoding, UTF-8 and code points, and never
 * fails: each byte or value that is not a valid character becomes one '?'. Locale text goes
 * through mbrtowc and wcrtomb, and the conversion state is reset after each bad character. UTF-8
 * is decoded by hand, so overlong forms, surrogates and values past U+10FFFF are refused.
 */
#include "render/LocaleText.h"

#include <climits>
#include <cwchar>
#include <utility>

namespace {

const char32_t Replacement = U'?';

// Every caller filters out invalid values first, so the output is at most four bytes; U+00E9 gives
// 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isCodePoint(char32_t c) { return c < 0x110000 && (c < 0xD800 || c > 0xDFFF); }

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character of the UTF-8 sequence at index and the bytes it takes; a
// byte that starts no whole, shortest sequence of a code point is one
// replacement character.
std::pair<char32_t, std::size_t> utf8CharacterAt(const std::string& utf8, std::size_t index) {
  const auto lead = static_cast<unsigned char>(utf8[index]);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80)
    return {lead, 1};
  // Lead bytes C0 and C1 can only start overlong two-byte forms, and F5 and above only values past
  // U+10FFFF, so both are refused outright.
  if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4;
    c = lead & 0x07;
  } else {
    return {Replacement, 1};
  }
  // A sequence cut off by the end of the string costs only its lead byte.
  if (utf8.size() - index < length)
    return {Replacement, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(utf8[index + i]);
    // Returning a length of one lets the caller look at the offending byte again as a possible
    // lead.
    if (!isContinuation(byte))
      return {Replacement, 1};
    c = (c << 6) | (byte & 0x3F);
  }
  const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  // E0 80 80 decodes to 0, which is below 0x800, so it is an overlong form; ED A0 80 decodes to
  // 0xD800, a surrogate.
  if (c < shortest[length] || !isCodePoint(c))
    return {Replacement, 1};
  return {c, length};
}

} // namespace

std::string localeToUtf8(const std::string& text) {
  return codePointsToUtf8(localeToCodePoints(text));
}

std::u32string localeToCodePoints(const std::string& text) {
  std::u32string out;
  std::mbstate_t state{};
  const char* next = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, next, left, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      // One byte that starts no character (or an unfinished one at the end).
      out += Replacement;
      // After an error the state is unspecified, so conversion starts afresh at the next byte.
      state = std::mbstate_t{};
      ++next;
      --left;
      continue;
    }
    const char32_t c = static_cast<char32_t>(wide);
    out += isCodePoint(c) ? c : Replacement;
    // A null character reports 0 bytes used but takes up one byte.
    const std::size_t length = used == 0 ? 1 : used;
    next += length;
    left -= length;
  }
  return out;
}

std::string codePointsToUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text)
    appendUtf8(out, isCodePoint(c) ? c : Replacement);
  return out;
}

std::u32string utf8ToCodePoints(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto [c, length] = utf8CharacterAt(utf8, i);
    out += c;
    i += length;
  }
  return out;
}

std::string utf8Prefix(const std::string& utf8, std::size_t maxBytes) {
  if (utf8.size() <= maxBytes)
    return utf8;
  std::size_t end = maxBytes;
  // Steps back off continuation bytes so the cut falls before a sequence's lead byte: "é" (C3 A9)
  // with maxBytes 1 gives an empty string.
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
    --end;
  return utf8.substr(0, end);
}

std::string codePointsToLocale(const std::u32string& text) {
  std::string out;
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  for (char32_t c : text) {
    std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
    if (length == static_cast<std::size_t>(-1)) {
      state = std::mbstate_t{};
      // A character the locale cannot encode comes out as the replacement character instead.
      length = std::wcrtomb(bytes, static_cast<wchar_t>(Replacement), &state);
    }
    out.append(bytes, length);
  }
  return out;
}
