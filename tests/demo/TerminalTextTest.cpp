#include "demo/TerminalText.h"

#include <gtest/gtest.h>

namespace nkb::demo {
namespace {

using Lines = std::vector<std::string>;

// Long lines in the terminal playground wrap instead of being cut: at the last space that keeps
// a line more than half full, else at the width; every character is kept.
TEST(DemoTerminalText, WrapCellsKeepsEveryCharacterWithinTheWidth) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  } cases[] = {
      {"", 10, {""}},
      {"short", 10, {"short"}},
      {"exactly10!", 10, {"exactly10!"}},
      {"one two three four", 10, {"one two ", "three four"}},
      // No space in the second half: cut at the width.
      {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
      {"a bcdefghijkl", 5, {"a bcd", "efghi", "jkl"}},
      // A cell is a code point, and a line break is drawn as one.
      {"日本語のテキスト", 3, {"日本語", "のテキ", "スト"}},
      {"a\nb", 2, {"a↵", "b"}},
      {"anything", 0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapCells(c.text, c.width), c.lines) << c.text;
}

}  // namespace
}  // namespace nkb::demo
