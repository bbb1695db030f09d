// The surrounding text an input method is told: UTF-8 byte offsets, the marked text left out,
// long texts cut around the selection.
#include <gtest/gtest.h>

#include <string>

#include "platform/wayland/SurroundingText.h"
#include "platform/wayland/Utf8Text.h"

namespace {

using platform::TextRange;
using platform::wayland::fromUtf8;
using platform::wayland::SurroundingText;
using platform::wayland::surroundingTextOf;

TextRange range(std::int32_t start, std::int32_t end) {
  return {{start}, {end}};
}

TEST(SurroundingTextTest, OffsetsCountUtf8Bytes) {
  // "é" is 2 bytes, "👋" 4 bytes and 2 code units.
  const std::u16string text = u"a\u00e9\U0001F44Bb";
  EXPECT_EQ(surroundingTextOf(text, range(5, 5), std::nullopt),
            (SurroundingText{"a\xc3\xa9\xf0\x9f\x91\x8b"
                             "b",
                             8, 8}));
  EXPECT_EQ(surroundingTextOf(text, range(1, 4), std::nullopt).anchor, 1);
  EXPECT_EQ(surroundingTextOf(text, range(1, 4), std::nullopt).cursor, 7);
}

TEST(SurroundingTextTest, TheMarkedTextIsLeftOutAndTheCursorPutWhereItWas) {
  const std::u16string text = u"ab\u304b\u306acd";  // "ab" + marked "かな" + "cd"
  EXPECT_EQ(surroundingTextOf(text, range(4, 4), range(2, 4)), (SurroundingText{"abcd", 2, 2}));
}

TEST(SurroundingTextTest, ALongTextIsCutAroundTheSelectionOnWholeCodePoints) {
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += u"\u00e9";  // 6000 bytes
  const SurroundingText cut = surroundingTextOf(text, range(1500, 1500), std::nullopt, 4000);
  EXPECT_LE(cut.text.size(), 4000u);
  EXPECT_GE(cut.text.size(), 3998u);
  EXPECT_EQ(fromUtf8(cut.text).find(u'\ufffd'), std::u16string::npos) << "no split code point";
  EXPECT_EQ(cut.cursor, cut.anchor);
  EXPECT_EQ(cut.cursor, 2000) << "the window is centred on the caret";

  // A selection longer than the limit keeps the part before the cursor.
  const SurroundingText selected = surroundingTextOf(text, range(0, 3000), std::nullopt, 4000);
  EXPECT_LE(selected.text.size(), 4000u);
  EXPECT_EQ(selected.cursor, static_cast<std::int32_t>(selected.text.size()));
  EXPECT_EQ(selected.anchor, 0);
}

TEST(SurroundingTextTest, SelectionsOutsideTheTextAreClamped) {
  EXPECT_EQ(surroundingTextOf(u"abc", range(-4, 99), std::nullopt), (SurroundingText{"abc", 3, 0}));
}

}  // namespace
