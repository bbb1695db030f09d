// The verdicts on typed edits and committed compositions, from tables: the field's rules against
// what the edit is, with no view.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/session/EditJudge.h"

namespace nkb {
namespace {

// Stands in for the emoji font: a surrogate pair of the emoji planes is an emoji.
bool hasSurrogate(std::u16string_view text) {
  return text.find(u'\xD83D') != std::u16string_view::npos;
}
// For rules under which the emoji question must not be asked at all.
bool mustNotAsk(std::u16string_view) {
  ADD_FAILURE() << "the emoji test ran where no verdict needs it";
  return false;
}

const char16_t kGrin[] = u"\xD83D\xDE00";

EditRules limitOf(std::uint64_t limit, bool emojisAllowed = false) {
  return {.emojisAllowed = emojisAllowed, .characterLimit = limit};
}

TEST(EditJudge, TypedEditsAgainstTheRules) {
  struct Row {
    std::string what;
    EditRules rules;
    TypedEdit edit;
    EditVerdict verdict;
  };
  const EditRules multiLine{.lineType = NKB_LINE_TYPE_MULTI_LINE_NEWLINE};
  const EditRules singleLine{.lineType = NKB_LINE_TYPE_SINGLE_LINE};
  const std::vector<Row> rows = {
      {"a deletion at the limit", limitOf(3), {3, 2, 1, u"", 3}, EditVerdict::Allow},
      {"marked text past the limit", limitOf(3), {3, 3, 0, u"abc", 3, true}, EditVerdict::Allow},
      {"a return without new lines", singleLine, {0, 0, 0, u"\n", 0}, EditVerdict::Done},
      {"a return with new lines", multiLine, {0, 0, 0, u"\n", 0}, EditVerdict::Allow},
      {"a return among other text", singleLine, {0, 0, 0, u"a\n", 0}, EditVerdict::Allow},
      {"a key at the limit", limitOf(3), {3, 3, 0, u"d", 3}, EditVerdict::RefuseCharacterLimit},
      {"a key replacing one at the limit", limitOf(3), {3, 1, 1, u"d", 3}, EditVerdict::Allow},
      {"a paste replacing less than it brings",
       limitOf(3),
       {3, 0, 1, u"de", 3},
       EditVerdict::RefuseCharacterLimit},
      {"a key below the limit", limitOf(3), {2, 2, 0, u"d", 2}, EditVerdict::Allow},
      // The limit guards the current view's text, which the questioned view may not be.
      {"a key while the current view is below the limit",
       limitOf(3),
       {5, 5, 0, u"d", 2},
       EditVerdict::Allow},
      // A range outside the text is clamped: it removes nothing past the end.
      {"a range past the end", limitOf(3), {3, 9, 9, u"d", 3}, EditVerdict::RefuseCharacterLimit},
      {"an emoji", {}, {0, 0, 0, kGrin, 0}, EditVerdict::RefuseEmoji},
      {"an emoji in an unfocused view", {}, {0, 0, 0, kGrin, 0, false, false}, EditVerdict::Allow},
      {"an emoji at the limit", limitOf(3), {3, 3, 0, kGrin, 3}, EditVerdict::RefuseCharacterLimit},
      {"a plain key", {}, {0, 0, 0, u"a", 0}, EditVerdict::Allow},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(judgeTypedEdit(row.rules, row.edit, hasSurrogate), row.verdict);
  }
}

TEST(EditJudge, EmojisAllowedLiftTheLimitOfTypedEditsAndNeverAskTheFont) {
  // A field that allows emojis takes typed keys past its limit: only commits are cut.
  EXPECT_EQ(judgeTypedEdit(limitOf(3, true), {3, 3, 0, kGrin, 3}, mustNotAsk), EditVerdict::Allow);
  EXPECT_EQ(judgeTypedEdit(limitOf(0, true), {0, 0, 0, u"a", 0}, mustNotAsk), EditVerdict::Allow);
}

TEST(EditJudge, CommittedCompositions) {
  struct Row {
    std::string what;
    EditRules rules;
    std::uint64_t textLength;
    std::u16string piece;
    std::optional<CommitCut> cut;
  };
  const std::vector<Row> rows = {
      {"no limit", {}, 10, u"abc", std::nullopt},
      {"within the limit", limitOf(5), 5, u"abc", std::nullopt},
      {"past the limit", limitOf(5), 7, u"abcd", CommitCut{NKB_EDIT_REFUSED_CHARACTER_LIMIT, 2}},
      {"after a text already at the limit", limitOf(2), 5, u"abc",
       CommitCut{NKB_EDIT_REFUSED_CHARACTER_LIMIT, 0}},
      {"past the limit, emojis allowed", limitOf(3, true), 4, u"ab",
       CommitCut{NKB_EDIT_REFUSED_CHARACTER_LIMIT, 1}},
      {"an emoji, refused whole",
       {},
       4,
       std::u16string(u"a") + kGrin,
       CommitCut{NKB_EDIT_REFUSED_EMOJI, 0}},
      {"an emoji, allowed", limitOf(0, true), 2, kGrin, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto cut = judgeCommit(row.rules, row.textLength, row.piece, hasSurrogate);
    ASSERT_EQ(cut.has_value(), row.cut.has_value());
    if (!cut) continue;
    EXPECT_EQ(cut->reason, row.cut->reason);
    EXPECT_EQ(cut->room, row.cut->room);
  }
}

TEST(EditRules, FromAConfiguration) {
  NKBNativeKeyboardConfiguration configuration;
  configuration.setEmojisAllowed(true);
  configuration.setCharacterValidation(NKB_VALIDATION_INTEGER);
  configuration.setLineType(NKB_LINE_TYPE_MULTI_LINE_NEWLINE);
  configuration.setCharacterLimit(-1);
  const EditRules rules = EditRules::from(configuration);
  EXPECT_TRUE(rules.emojisAllowed);
  EXPECT_EQ(rules.characterValidation, NKB_VALIDATION_INTEGER);
  EXPECT_EQ(rules.lineType, NKB_LINE_TYPE_MULTI_LINE_NEWLINE);
  // A negative limit is one that no text reaches.
  EXPECT_EQ(rules.characterLimit, std::numeric_limits<std::uint64_t>::max());
}

}  // namespace
}  // namespace nkb
