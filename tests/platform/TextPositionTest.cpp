/*
 * Drives the fixture's text field and text view through the position, range, selection and trait
 * calls of a text input, with offsets counted in UTF-16 code units. A position or range that
 * cannot exist comes back as an empty optional, while a selection is clamped to the text, ignored
 * when absent or, through the text view's own setter, refused with an exception. Tests that
 * concern both inputs loop over them as TextInput pointers, so the two have to agree. The sample
 * text is four units long, so its valid positions run from 0 to 4, the end included.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TextInputFixture.h"

namespace {

using platform::Range;
using platform::RangeException;
using platform::TextPosition;
using platform::TextRange;

// "a", a surrogate pair, "b": four code units.
const std::u16string kText = u"a\U0001F600b";

class TextPositionTest : public platform_test::TextInputFixture {};

TEST_F(TextPositionTest, PositionsExistOnlyWithinTheTextCountedInCodeUnits) {
  ASSERT_EQ(kText.size(), 4u);
  field->setText(kText);
  const TextPosition begin = field->beginningOfDocument();
  // Offset 2 falls between the halves of the surrogate pair and is still a position.
  for (std::int64_t offset : {0, 1, 2, 3, 4}) {
    auto position = field->positionFromPosition(begin, offset);
    ASSERT_TRUE(position) << offset;
    EXPECT_EQ(field->offsetFromPosition(begin, *position), offset);
  }
  // Cut to 32 bits, 1LL << 32 becomes 0, a valid offset, so the last two values catch an offset
  // narrowed before the range check.
  for (std::int64_t offset : {-1LL, 5LL, 1LL << 32, -(1LL << 32)}) {
    EXPECT_FALSE(field->positionFromPosition(begin, offset)) << offset;
  }
  EXPECT_EQ(field->positionFromPosition({3}, -3), (TextPosition{0}));
  EXPECT_FALSE(field->positionFromPosition({3}, 2));
  EXPECT_EQ(field->endOfDocument(), (TextPosition{4}));
  EXPECT_EQ(field->offsetFromPosition({4}, {1}), -3);
}

TEST_F(TextPositionTest, RangesNeedBothPositionsAndComeOrdered) {
  field->setText(kText);
  EXPECT_FALSE(field->textRangeFromPosition(std::nullopt, TextPosition{1}));
  EXPECT_FALSE(field->textRangeFromPosition(TextPosition{1}, std::nullopt));
  EXPECT_EQ(field->textRangeFromPosition(TextPosition{3}, TextPosition{1}), (TextRange{{1}, {3}}));
}

TEST_F(TextPositionTest, SelectionIsSetAndReadInCodeUnitsAndAnAbsentRangeIsIgnored) {
  // The casts give both pointers one type, which the braced list needs.
  for (platform::TextInput* input : {static_cast<platform::TextInput*>(field.get()),
                                     static_cast<platform::TextInput*>(view.get())}) {
    input->setText(kText);
    input->setSelectedTextRange(TextRange{{1}, {3}});  // exactly the surrogate pair
    EXPECT_EQ(input->selectedTextRange(), (TextRange{{1}, {3}}));
    input->setSelectedTextRange(std::nullopt);
    EXPECT_EQ(input->selectedTextRange(), (TextRange{{1}, {3}}));
    // Ends beyond the text are clamped to it.
    input->setSelectedTextRange(TextRange{{2}, {9}});
    EXPECT_EQ(input->selectedTextRange(), (TextRange{{2}, {4}}));
  }
}

TEST_F(TextPositionTest, SettingTextPutsTheCaretAtTheEnd) {
  field->setText(u"hello");
  // A selection inside the old text shows that setText drops it: the caret lands at 4, the end of
  // the new text.
  field->setSelectedTextRange(TextRange{{1}, {2}});
  field->setText(kText);
  EXPECT_EQ(field->selectedTextRange(), (TextRange{{4}, {4}}));
}

TEST_F(TextPositionTest, TextViewSelectedRangeOutsideTheTextThrows) {
  view->setText(kText);
  view->setSelectedRange({1, 2});
  EXPECT_EQ(view->selectedRange(), (Range{1, 2}));
  // Range holds a location and a length, TextRange two ends, so {1, 2} reads back as 1 to 1 + 2 =
  // 3.
  EXPECT_EQ(view->selectedTextRange(), (TextRange{{1}, {3}}));
  view->setSelectedRange({4, 0});
  EXPECT_EQ(view->selectedRange(), (Range{4, 0}));

  // In four units, 3 + 2 = 5 reaches past the end. 2 + INT64_MAX overflows a signed 64-bit sum, so
  // a check that simply adds location and length cannot be relied on to refuse it.
  for (Range bad : {Range{-1, 0}, Range{5, 0}, Range{3, 2}, Range{0, -1}, Range{2, INT64_MAX}}) {
    EXPECT_THROW(view->setSelectedRange(bad), RangeException) << bad.location << "," << bad.length;
    EXPECT_EQ(view->selectedRange(), (Range{4, 0})) << "a refused range changes nothing";
  }
}

TEST_F(TextPositionTest, TraitsStartAtThePlatformDefaultsAndReadBack) {
  for (platform::TextInput* input : {static_cast<platform::TextInput*>(field.get()),
                                     static_cast<platform::TextInput*>(view.get())}) {
    EXPECT_EQ(input->keyboardType(), platform::KeyboardType::Default);
    EXPECT_EQ(input->autocorrectionType(), platform::TextAutocorrectionType::Default);
    EXPECT_EQ(input->autocapitalizationType(), platform::TextAutocapitalizationType::Sentences);
    EXPECT_EQ(input->returnKeyType(), platform::ReturnKeyType::Default);
    EXPECT_FALSE(input->isSecureTextEntry());
    EXPECT_FALSE(input->textContentType());

    input->setKeyboardType(platform::KeyboardType::DecimalPad);
    input->setAutocorrectionType(platform::TextAutocorrectionType::No);
    input->setAutocapitalizationType(platform::TextAutocapitalizationType::AllCharacters);
    input->setReturnKeyType(platform::ReturnKeyType::Done);
    input->setSecureTextEntry(true);
    input->setTextContentType(std::string(platform::TextContentType::OneTimeCode));
    // Plain numbers pin the values behind the names set above, so renumbering an enumerator fails
    // here.
    EXPECT_EQ(input->keyboardType(), 8);
    EXPECT_EQ(input->autocorrectionType(), 1);
    EXPECT_EQ(input->autocapitalizationType(), 3);
    EXPECT_EQ(input->returnKeyType(), 9);
    EXPECT_TRUE(input->isSecureTextEntry());
    EXPECT_EQ(input->textContentType(), std::string(platform::TextContentType::OneTimeCode));
  }
}

TEST_F(TextPositionTest, AssistantItemHasButtonGroupsAndThereIsNoAccessoryView) {
  auto item = field->inputAssistantItem();
  ASSERT_TRUE(item);
  EXPECT_FALSE(item->leadingBarButtonGroups().empty());
  EXPECT_FALSE(item->trailingBarButtonGroups().empty());
  EXPECT_EQ(field->inputAssistantItem(), item) << "one item per input";
  EXPECT_NE(view->inputAssistantItem(), item);

  // The change goes through the pointer held here and is read through the field, so both must
  // reach the same object.
  item->setLeadingBarButtonGroups({});
  EXPECT_TRUE(field->inputAssistantItem()->leadingBarButtonGroups().empty());

  EXPECT_EQ(field->inputAccessoryView(), nullptr);
  auto bar = std::make_shared<platform::View>(platform::Rect{0, 0, 390, 44});
  field->setInputAccessoryView(bar);
  EXPECT_EQ(field->inputAccessoryView()->bounds(), (platform::Rect{0, 0, 390, 44}));
}

}  // namespace
