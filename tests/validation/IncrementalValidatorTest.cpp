// Incremental validation against a whole pass: after every edit, the known text with the change
// applied must be what the whole pass makes of the edited text, and a local edit of a long text
// must re-judge only a few checkpoints' worth of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "keyboard/validation/IncrementalValidator.h"
#include "keyboard/validation/NKBTextValidator.h"
#include "tests/support/JsonDocuments.h"
#include "tests/validation/ValidationTestSupport.h"

namespace {

using nkb::IncrementalValidator;
using nkb::SplitText;
using nkb::TextEdit;
using nkb::ValidationChange;

// Far below the text lengths used, far above a few checkpoints' spacing.
constexpr std::int64_t kLocal = 2048;

std::u16string repeated(std::u16string_view pattern, std::size_t length) {
  std::u16string text;
  while (text.size() < length) {
    text.append(pattern.substr(0, std::min(pattern.size(), length - text.size())));
  }
  return text;
}

// At most one @, at most two of each digit, no repeated letter, a capital at position 0.
const char* const kCountingRules = R"({"otherCharacterAction": 0, "rules": [
  {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 64},
                  {"conditionOperator": 17, "conditionIntValue2": 0}], "action": 1},
  {"conditions": [{"conditionOperator": 5, "conditionIntValue1": 48, "conditionIntValue2": 57},
                  {"conditionOperator": 18, "conditionIntValue2": 2}], "action": 1},
  {"conditions": [{"conditionOperator": 19},
                  {"conditionOperator": 5, "conditionIntValue1": 97, "conditionIntValue2": 122}],
   "action": 1},
  {"conditions": [{"conditionOperator": 8, "conditionIntValue1": 0},
                  {"conditionOperator": 5, "conditionIntValue1": 97, "conditionIntValue2": 122}],
   "action": 2}]})";

// A field's text as the relay keeps it: every edit validated and the change written back.
class Field {
 public:
  Field(std::int32_t validation, std::int32_t lineType, const char* rules = nullptr)
      : validation_(validation), lineType_(lineType) {
    if (rules) ruleSet_ = NKBCharacterValidator::fromJSONText(rules, nkb::test::jsonReader());
    incremental_.configure(nkb::validationModeForCode(validation), nkb::lineTypeForCode(lineType),
                           ruleSet_);
  }

  void type(std::u16string text) {
    text_ = std::move(text);
    check(incremental_.validateAll(text_, caret(), -1), "whole text");
  }

  // Replaces [start, end) of the field's text (negative: from its end) and validates.
  std::int64_t edit(std::int32_t start, std::int32_t end, std::u16string_view replacement) {
    const auto size = static_cast<std::int32_t>(text_.size());
    if (start < 0) start += size + 1;
    if (end < 0) end += size + 1;
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start),
                  replacement);
    const TextEdit edit{start, end, replacement};
    if (gapFromEdit_) {
      // Held in two pieces, split where a gap would be: `gapFromEdit_` units past the edit.
      const auto split = static_cast<std::size_t>(std::clamp<std::int64_t>(
          std::int64_t{start} + static_cast<std::int64_t>(replacement.size()) + *gapFromEdit_, 0,
          static_cast<std::int64_t>(text_.size())));
      const std::u16string_view whole = text_;
      const SplitText pieces{whole.substr(0, split), whole.substr(split)};
      check(incremental_.validateEdit(pieces, edit, caret(), -1),
            "edit at " + std::to_string(start) + " split at " + std::to_string(split));
    } else {
      check(incremental_.validateEdit(text_, edit, caret(), -1),
            "edit at " + std::to_string(start));
    }
    return incremental_.lastJudged();
  }

  // From now on the text is handed over in two pieces, split this far from each edit's end.
  void holdInTwoPieces(std::int32_t gapFromEdit) { gapFromEdit_ = gapFromEdit; }

  const std::u16string& text() const { return text_; }
  const IncrementalValidator& incremental() const { return incremental_; }

 private:
  std::int32_t caret() const { return static_cast<std::int32_t>(text_.size()); }

  void check(const ValidationChange& change, const std::string& what) {
    const std::u16string expected = relayValidate(validation_, lineType_, text_, ruleSet_);
    text_.replace(static_cast<std::size_t>(change.start),
                  static_cast<std::size_t>(change.end - change.start), change.replacement);
    ASSERT_EQ(printable(text_), printable(expected)) << what;
    ASSERT_EQ(incremental_.knownLength(), static_cast<std::int32_t>(text_.size()));
  }

  std::int32_t validation_;
  std::int32_t lineType_;
  std::shared_ptr<NKBCharacterValidator> ruleSet_;
  IncrementalValidator incremental_;
  std::u16string text_;
  std::optional<std::int32_t> gapFromEdit_;
};

struct ModeCase {
  const char* name;
  std::int32_t validation;
  std::int32_t lineType;
  std::u16string_view pattern;
  std::u16string_view typed;  // what the user types into the long text
  const char* rules = nullptr;
};

class EveryMode : public ::testing::TestWithParam<ModeCase> {};

// Typing and deleting in a long text: at its end, in its middle and at its start, a paste, and
// deleting it all. The edits in the middle and at the end re-judge a few checkpoints' worth.
TEST_P(EveryMode, EditsOfALongTextMatchAWholePassAndStayLocal) {
  const ModeCase& mode = GetParam();
  Field field(mode.validation, mode.lineType, mode.rules);
  field.type(repeated(mode.pattern, 20000));
  // What validation changed in the text is re-judged with the next edit, once.
  field.edit(-1, -1, u"");
  const std::int32_t middle = static_cast<std::int32_t>(field.text().size() / 2);
  for (char16_t unit : mode.typed) {
    EXPECT_LT(field.edit(-1, -1, std::u16string(1, unit)), kLocal);
    EXPECT_LT(field.edit(middle, middle, std::u16string(1, unit)), kLocal);
  }
  EXPECT_LT(field.edit(middle, middle + 1, u""), kLocal);  // delete in the middle
  EXPECT_LT(field.edit(-2, -1, u""), kLocal);              // delete at the end
  field.edit(0, 0, mode.typed);                            // at the start
  field.edit(0, 1, u"");
  field.edit(middle, middle + 300, repeated(mode.typed, 700));  // a paste over a checkpoint
  field.edit(0, -1, u"");                                       // everything deleted
  EXPECT_EQ(field.text(), u"");
  field.edit(0, 0, mode.typed);
  // A text that only a checkpoint holds: far more checkpoints than its spacing would never do.
  EXPECT_LE(field.incremental().checkpointCount(), 1u + field.text().size() / 128);
}

// The same edits of a text held in two pieces (as a text kept with a gap is): split at the edit,
// inside the stretch re-judged, and beyond it.
TEST_P(EveryMode, EditsOfATextInTwoPiecesMatchAWholePass) {
  const ModeCase& mode = GetParam();
  for (const std::int32_t gapFromEdit : {0, -1, 1, -200, 300, -5000}) {
    Field field(mode.validation, mode.lineType, mode.rules);
    field.type(repeated(mode.pattern, 6000));
    field.holdInTwoPieces(gapFromEdit);
    field.edit(-1, -1, u"");
    const std::int32_t middle = static_cast<std::int32_t>(field.text().size() / 2);
    for (char16_t unit : mode.typed) {
      field.edit(-1, -1, std::u16string(1, unit));
      field.edit(middle, middle, std::u16string(1, unit));
    }
    field.edit(middle, middle + 1, u"");
    field.edit(0, 0, mode.typed);
    field.edit(middle, middle + 300, repeated(mode.typed, 700));
    field.edit(0, -1, u"");
    EXPECT_EQ(field.text(), u"");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EveryMode,
    ::testing::Values(
        ModeCase{"None", 0, 2, u"Mixed text\r\nwith 123, lines. \U0001F600\n", u"a\n\U0001F600"},
        ModeCase{"Integer", 1, 0, u"12,5.30-4x 7", u"-9."},
        ModeCase{"Decimal", 2, 0, u"12,5.30-4x 7.1,0", u"5,.-"},
        ModeCase{"Alphanumeric", 3, 0, u"abc-123 DEF_456 \u00e9t\u00e9", u"x_7"},
        ModeCase{"Name", 4, 0, u"john o'neil  MARY-ANN d'arcy ''z ", u"a' B"},
        ModeCase{"EmailAddress", 5, 0, u"a.b..c@d@ex.com!#$ j\u00f6rg .. x", u"@..q"},
        ModeCase{"IPAddress", 6, 0, u"192.168..1.2345.6", u"1.9"},
        ModeCase{"Sentence", 7, 1, u"hello. world. this is.  a test.x y. ", u". a\n"},
        ModeCase{"CustomCounting", 8, 0, u"aab.c..d 1223334444 xyz@w@", u"@1a", kCountingRules},
        ModeCase{"DecimalPoint", 9, 0, u"12,5.30-4x 7.1,0", u",.3"},
        ModeCase{"Unknown", 42, 0, u"anything", u"x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Edits whose effect reaches far past them: the judgement cannot agree again until the text has
// caught up with what the edit changed, and the result must still be the whole pass's.
TEST(IncrementalValidatorReach, EditsThatChangeWhatFollowsThemMatchAWholePass) {
  // An @ before the counted one: the later one is dropped now, the counts agree after it.
  Field email(8, 0, kCountingRules);
  email.type(repeated(u"abcdefgh ", 3000) + u"x@y" + repeated(u"z ", 3000));
  email.edit(100, 100, u"@");
  EXPECT_EQ(email.text().find(u'@'), 100u);
  email.edit(100, 101, u"");  // the later one left the text when it was dropped
  EXPECT_EQ(email.text().find(u'@'), std::u16string::npos);

  // Same as previous across the edit's boundary: deleting the unit between two equal letters
  // drops the second; inserting a different one keeps both again.
  Field repeats(8, 0, kCountingRules);
  repeats.type(repeated(u"abcdef ", 2000));
  repeats.edit(701, 702, u"");   // "ab" + "cdef": b and c stay apart
  repeats.edit(700, 700, u"a");  // "aab..." : the second a is dropped
  repeats.edit(700, 700, u"q");  // kept again
  repeats.edit(0, 1, u"");       // the capital moves to the new first letter
  repeats.edit(0, 0, u"b");

  // A separator typed before the kept one moves which one is kept.
  Field decimal(2, 0);
  decimal.type(repeated(u"123", 3000) + u"." + repeated(u"456,", 2000));
  decimal.edit(10, 10, u",");
  decimal.edit(10, 11, u"");

  // Name: an apostrophe typed before the only kept one.
  Field name(4, 0);
  name.type(repeated(u"john ", 2000) + u"o'neil" + repeated(u" mary", 2000));
  name.edit(3, 3, u"'");
  name.edit(3, 4, u"");

  // IPAddress fills up at once: what follows is dropped whatever it is.
  Field address(6, 0);
  address.type(u"1.2.3" + repeated(u"4.5", 5000));
  address.edit(0, 0, u"99.");
  address.edit(0, 3, u"");
}

// A dash that repeats the last unit kept becomes a line break, which a single-line field drops
// when the text is judged again: "-\n-\n" becomes "-\n". Each pass over the known text keeps half
// of it while its output still reads as the text's own start, so the last pass's output at a
// checkpoint lies far before the checkpoint's place in the text. An edit between the two must
// not be taken as already past when the judgement agrees there again.
const char* const kDashRules = R"({"otherCharacterAction": 0, "rules": [
  {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 45},
                  {"conditionOperator": 19}], "action": 4, "actionIntValue": 10}]})";

TEST(IncrementalValidatorReach, EditsBehindTheLastPassOutputMatchAWholePass) {
  struct Case {
    std::int32_t start;
    std::int32_t end;
    std::u16string_view replacement;
  };
  for (const Case& edit : {Case{500, 500, u"-"}, Case{500, 501, u""}, Case{300, 300, u"x"},
                           Case{700, 710, u"--"}, Case{1000, 1000, u"-\n-"}}) {
    Field field(8, 0, kDashRules);
    field.type(repeated(u"-\n", 4800));
    field.edit(edit.start, edit.end, edit.replacement);
    field.edit(edit.start, edit.start, u"-");
  }
}

// Surrogate pairs and emojis straddling a checkpoint, cut and joined by edits.
TEST(IncrementalValidatorUnits, SurrogatePairsAcrossACheckpointMatchAWholePass) {
  for (const std::int32_t validation : {0, 7, 8}) {
    Field field(validation, 2, validation == 8 ? kCountingRules : nullptr);
    field.type(repeated(u"\U0001F600a\U0001F44D\U0001F3FD", 4000));
    for (const std::int32_t at : {255, 256, 257, 511, 512, 2047}) {
      field.edit(at, at + 1, u"");        // half a pair
      field.edit(at, at, u"\xd83d");      // a lone high surrogate
      field.edit(at, at, u"\U0001F600");  // a whole pair
    }
  }
}

// An edit the validator cannot place (its range outside the known text, or a text of another
// length) is validated whole, with the same result.
TEST(IncrementalValidatorMisuse, EditsThatDoNotFitAreValidatedWhole) {
  IncrementalValidator incremental;
  incremental.configure(NKB_VALIDATION_NAME, NKB_LINE_TYPE_SINGLE_LINE, nullptr);
  const std::u16string text = repeated(u"john smith ", 3000);
  incremental.validateAll(text, 0, -1);
  const std::u16string edited = u"x" + text;
  const std::u16string expected = relayValidate(4, 0, edited);
  for (const TextEdit& edit : {TextEdit{-1, 0, u"x"}, TextEdit{5, 2, u"x"}, TextEdit{0, 0, u"xy"},
                               TextEdit{40000, 40000, u"x"}}) {
    incremental.validateAll(text, 0, -1);
    const ValidationChange change = incremental.validateEdit(edited, edit, 0, -1);
    std::u16string result = edited;
    result.replace(static_cast<std::size_t>(change.start),
                   static_cast<std::size_t>(change.end - change.start), change.replacement);
    EXPECT_EQ(printable(result), printable(expected));
    EXPECT_EQ(incremental.lastJudged(), static_cast<std::int64_t>(edited.size()));
  }
  // Forgotten, the next edit is validated whole too.
  incremental.forget();
  incremental.validateEdit(edited, TextEdit{0, 0, u"x"}, 0, -1);
  EXPECT_EQ(incremental.lastJudged(), static_cast<std::int64_t>(edited.size()));
}

// The numeric modes keep a minus sign anywhere while the caret or selection start is at 0: a
// change of that makes the edit a whole pass, with the whole pass's result.
TEST(IncrementalValidatorCaret, TheMinusRuleFollowsTheCaret) {
  IncrementalValidator incremental;
  incremental.configure(NKB_VALIDATION_INTEGER, NKB_LINE_TYPE_SINGLE_LINE, nullptr);
  std::u16string text = repeated(u"1-2", 3000);
  incremental.validateAll(text, 0, -1);  // caret at 0: every minus kept
  text.insert(5, u"-");
  const ValidationChange change = incremental.validateEdit(text, TextEdit{5, 5, u"-"}, 6, -1);
  NKBTextValidator whole;
  whole.setValidation(NKB_VALIDATION_INTEGER);
  whole.validate(u"", text, 6, -1);
  text.replace(static_cast<std::size_t>(change.start),
               static_cast<std::size_t>(change.end - change.start), change.replacement);
  EXPECT_EQ(printable(text), printable(whole.resultText()));
}

}  // namespace
