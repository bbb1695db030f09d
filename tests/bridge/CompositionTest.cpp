// Input-method compositions: relayed as typed, judged once committed; and the reasons the engine
// hears when an edit is refused or changed.
#include <gtest/gtest.h>

#include "tests/bridge/BridgeSession.h"

namespace bridge_test {
namespace {

const std::u16string kGrin = u"\U0001F600";                                    // two code units
// Three surrogate pairs and two joiners make 8 UTF-16 code units, so a cut by code units alone
// could split the sequence.
const std::u16string kFamily = u"\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one character

class Composition : public BridgeSession {
 protected:
  // The callbacks are set on the bridge that the base SetUp creates, so the base has to run first.
  // Without them the engine hears no "composition" or "refused" record, as the last test shows.
  void SetUp() override {
    BridgeSession::SetUp();
    const nkb_ExtendedCallbacks callbacks = FakeEngine::extendedCallbacks();
    bridge().setExtendedCallbacks(&callbacks);
  }
  // The input method marks `text` with the caret at its end.
  void compose(const std::u16string& text) {
    const auto end = static_cast<std::int32_t>(text.size());
    device().setMarkedText(text, end, end);
  }
  std::string marked() {
    const auto range = device().focusedInput()->markedTextRange();
    if (!range) return "none";
    return std::to_string(range->start.offset) + "-" + std::to_string(range->end.offset);
  }
};

TEST_F(Composition, JapaneseInAFreeTextFieldIsRelayedAsTypedThenCommitted) {
  showAndSettle(u"私は", R"({"characterLimit":20})");
  compose(u"に");
  compose(u"にほ");
  compose(u"日本");
  device().setMarkedText(u"日本", 0, 2);  // the input method selects its candidate
  EXPECT_EQ(marked(), "2-4") << "no write-back ended the composition";
  // A "text" record holds the text and the selection's start and end; "composition" adds the start
  // and end of the marked range. 私は takes offsets 0 to 2, so the marked text starts at 2, and the
  // last pair differs from the one before only in its selection.
  EXPECT_EQ(calls(), (Calls{"text:私はに:3:3", "composition:私はに:3:3:2:3", "text:私はにほ:4:4",
                            "composition:私はにほ:4:4:2:4", "text:私は日本:4:4",
                            "composition:私は日本:4:4:2:4", "text:私は日本:2:4",
                            "composition:私は日本:2:4:2:4"}));
  device().unmarkText();
  EXPECT_EQ(marked(), "none");
  // The commit changes neither text nor selection, yet both records are sent again; -1:-1 tells
  // the engine that nothing is marked any more.
  EXPECT_EQ(calls(), (Calls{"text:私は日本:2:4", "composition:私は日本:2:4:-1:-1"}));

  // Typing goes on as before once the composition is over; the caret moved is the user's.
  device().select(4, 4);
  device().type(u"!");
  EXPECT_EQ(calls(), (Calls{"selection:4:4", "text:私は日本!:5:5"}));
}

TEST_F(Composition, ANameFieldSeesTheProvisionalKanaAndValidatesTheCommit) {
  showAndSettle(u"", R"({"characterValidation":4})");
  compose(u"や");
  compose(u"やま");
  EXPECT_EQ(viewText(), u"やま") << "unvalidated while provisional";
  EXPECT_EQ(calls(), (Calls{"text:や:1:1", "composition:や:1:1:0:1", "text:やま:2:2",
                            "composition:やま:2:2:0:2"}));
  device().unmarkText();
  EXPECT_EQ(viewText(), u"") << "the Name mode keeps Latin letters only";
  EXPECT_EQ(calls(), (Calls{"text::0:0", "composition::0:0:-1:-1", "refused:3"}));

  compose(u"tarou");
  device().unmarkText();
  EXPECT_EQ(viewText(), u"Tarou");
  EXPECT_EQ(calls(), (Calls{"text:tarou:5:5", "composition:tarou:5:5:0:5", "text:Tarou:5:5",
                            "composition:Tarou:5:5:-1:-1"}))
      << "re-cased, nothing refused";
}

TEST_F(Composition, ACommitOverrunningTheLimitKeepsThePrefixThatFits) {
  struct Case {
    std::u16string committed;
    std::u16string kept;
    std::string relayed;  // the kept text in the engine's UTF-8, with the caret after it
  };
  // "ab" leaves room for 3 code units. "cd" plus a surrogate pair needs 4, and the one unit left
  // over cannot hold half a pair, so the result stops at 4 units instead of 5. The family needs 8
  // units and goes as a whole, while "ce" with its accent takes exactly 3 and only the "f" is cut.
  const Case cases[] = {
      {u"cdefg", u"cde", "abcde:5:5"},
      {u"cd" + kGrin, u"cd", "abcd:4:4"},             // never half a surrogate pair
      {u"cd\U00020BB7", u"cd", "abcd:4:4"},           // nor of a letter beyond the basic plane
      {u"c" + kFamily, u"c", "abc:3:3"},              // never part of an emoji sequence
      {u"ce\u0301f", u"ce\u0301", "abce\u0301:5:5"},  // an accent stays with its letter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.committed.begin(), c.committed.end()));
    // Allowed emojis lift the limit of typed edits, not that of a commit.
    showAndSettle(u"ab", R"({"characterLimit":5,"emojisAllowed":true})");
    compose(c.committed);
    EXPECT_EQ(viewText(), u"ab" + c.committed) << "the limit waits for the commit";
    calls();
    device().unmarkText();
    EXPECT_EQ(viewText(), u"ab" + c.kept);
    EXPECT_EQ(calls(),
              (Calls{"text:" + c.relayed, "composition:" + c.relayed + ":-1:-1", "refused:1"}));
  }
  showAndSettle(u"ab", R"({"characterLimit":5})");
  compose(u"cde");
  calls();
  device().unmarkText();
  EXPECT_EQ(calls(), (Calls{"text:abcde:5:5", "composition:abcde:5:5:-1:-1"}))
      << "a commit that fits is not refused";
}

TEST_F(Composition, ACommitIntoAFullTextKeepsNothing) {
  showAndSettle(u"ab", R"({"characterLimit":5})");
  compose(u"あいう");
  device().select(0, 0);  // the user taps away: the composition is committed first
  EXPECT_EQ(viewText(), u"abあいう");
  compose(u"x");
  EXPECT_EQ(viewText(), u"xabあいう") << "provisional text may overrun the limit";
  calls();
  // The full text leaves no room, so the whole commit goes. What is cut is the committed text and
  // not the end of the field: keeping the first 5 units of "xabあいう" would have given "xabあい" and
  // lost a letter entered earlier.
  device().unmarkText();
  EXPECT_EQ(viewText(), u"abあいう");
  EXPECT_EQ(calls(), (Calls{"text:abあいう:0:0", "composition:abあいう:0:0:-1:-1", "refused:1"}));
}

TEST_F(Composition, EmojiInACommitUnderTheNoEmojiPolicyRefusesTheCommit) {
  showAndSettle(u"a");
  compose(u"かお" + kGrin);
  EXPECT_EQ(viewText(), u"aかお" + kGrin) << "provisional text is not judged";
  calls();
  device().unmarkText();
  EXPECT_EQ(viewText(), u"a");
  // The kana go together with the emoji: unlike the limit, which keeps a prefix that fits, reason
  // 2 drops the commit as a whole.
  EXPECT_EQ(calls(), (Calls{"text:a:1:1", "composition:a:1:1:-1:-1", "refused:2"}));

  showAndSettle(u"a", R"({"emojisAllowed":true})");
  compose(kGrin);
  device().unmarkText();
  EXPECT_EQ(viewText(), u"a" + kGrin);
}

TEST_F(Composition, AnEngineUpdateDuringACompositionEndsItUnlessItEchoesTheText) {
  showAndSettle(u"");
  compose(u"か");
  calls();
  bridge().updateTextEdit(u"か", 1, 1);  // an engine that echoes what it was told
  advance(0.2);
  // The update equals the text and caret that the view already holds, so the composition is left
  // alone and nothing is relayed.
  EXPECT_EQ(marked(), "0-1");
  EXPECT_TRUE(calls().empty());

  bridge().updateTextEdit(u"score", 2, 2);
  advance(0.2);
  EXPECT_EQ(marked(), "none");
  EXPECT_EQ(viewText(), u"score") << "the engine's text wins, the marked text is discarded";
  EXPECT_EQ(device().focusedInput()->selectedTextRange().start.offset, 2);
  // There is no "text" record, because the engine is not told its own text again; it only learns
  // that the composition is over.
  EXPECT_EQ(calls(), (Calls{"composition:score:2:2:-1:-1"}));
  device().type(u"x");
  EXPECT_EQ(calls(), (Calls{"text:scxore:3:3"}));
}

TEST_F(Composition, AHideRequestCommitsAndAShowRequestDiscards) {
  showAndSettle(u"", R"({"characterValidation":1})");
  compose(u"12a");
  calls();
  bridge().hideKeyboard();
  advance(1.0);
  EXPECT_EQ(viewText(), u"12");
  // Validation 1 drops the "a" at the commit, and the engine has the final text and the reason
  // before it hears "hide".
  EXPECT_EQ(calls(),
            (Calls{"text:12:2:2", "composition:12:2:2:-1:-1", "refused:3", "hide", "height:0"}));

  // The engine moves to a multi-line field while the single-line one composes: like its text
  // updates, its show request brings its own text, which wins over the marked text.
  showAndSettle(u"ab", R"({"characterLimit":3})");
  // The text overruns the limit of 3 on purpose: a commit would leave "abc" and report reason 1,
  // whereas a discard leaves "ab". That is how the checks below tell the two apart.
  compose(u"cdef");
  calls();
  show(u"notes", R"({"lineType":2})");
  advance(1.0);
  const Calls switched = calls();
  ASSERT_FALSE(switched.empty());
  EXPECT_EQ(switched.front(), "composition:ab:2:2:-1:-1");
  EXPECT_EQ(hiddenViews().singleLineView()->text(), u"ab");
  EXPECT_FALSE(hiddenViews().singleLineView()->markedTextRange());
  EXPECT_EQ(viewText(), u"notes");
  EXPECT_FALSE(bridge().composing());
}

TEST_F(Composition, DismissingTheKeyboardCommits) {
  showAndSettle(u"");
  compose(u"ね");
  calls();
  device().dismissKeyboard();
  advance(1.0);
  const Calls dismissed = calls();
  // The comparison below reads two records, so there must be at least two. It leaves out whatever
  // follows the commit, such as the report of the dismissal.
  ASSERT_GE(dismissed.size(), 2u);
  EXPECT_EQ((Calls(dismissed.begin(), dismissed.begin() + 2)),
            (Calls{"text:ね:1:1", "composition:ね:1:1:-1:-1"}));
}

TEST_F(Composition, InTheMultiLineView) {
  showAndSettle(u"line\n", R"({"lineType":2,"characterLimit":8})");
  compose(u"ちゃ");
  compose(u"茶");
  // "line" and its line break take 5 units, so the marked range starts at 5; it shrinks from 5-7
  // to 5-6 when one kanji replaces two kana.
  EXPECT_EQ(calls(), (Calls{"text:line\nちゃ:7:7", "composition:line\nちゃ:7:7:5:7",
                            "text:line\n茶:6:6", "composition:line\n茶:6:6:5:6"}));
  device().unmarkText();
  // In this view the return key adds a line break to the text, where the single-line view reports
  // "done".
  device().pressReturn();
  EXPECT_EQ(viewText(), u"line\n茶\n");
  EXPECT_EQ(calls(),
            (Calls{"text:line\n茶:6:6", "composition:line\n茶:6:6:-1:-1", "text:line\n茶\n:7:7"}));
}

TEST_F(Composition, AnEmptyMarkedTextCancelsTheComposition) {
  showAndSettle(u"ab");
  compose(u"か");
  calls();
  device().setMarkedText(u"", 0, 0);
  EXPECT_EQ(viewText(), u"ab");
  EXPECT_EQ(calls(), (Calls{"text:ab:2:2", "composition:ab:2:2:-1:-1"}));
}

// A refusal names what the user typed and lost; a character that the field's rules turn into
// another (re-cased, replaced by a custom rule, DecimalPoint's comma) is the field at work.
TEST_F(Composition, ARefusalIsReportedOnlyWhenSomethingTypedIsLost) {
  // Custom: a space becomes an underscore, everything else stays.
  const std::string spaceToUnderscore =
      R"({"characterValidation":8,"characterValidatorJSON":"{\"rules\":[{\"conditions\":)"
      R"([{\"conditionOperator\":0,\"conditionIntValue1\":32}],\"action\":4,)"
      R"(\"actionIntValue\":95}]}"})";
  struct Case {
    std::string json;
    std::u16string start;
    std::u16string typed;
    std::u16string text;
    Calls refused;
  };
  const Case cases[] = {
      {R"({"characterLimit":2})", u"ab", u"c", u"ab", {"refused:1"}},
      {"{}", u"", kGrin, u"", {"refused:2"}},
      {R"({"characterValidation":1})", u"1", u"x", u"1", {"refused:3"}},
      {R"({"characterValidation":2})", u"1.", u",", u"1.", {"refused:3"}},
      {R"({"characterValidation":3})", u"a", u"-", u"a", {"refused:3"}},
      {R"({"characterValidation":5})", u"a@b", u"@", u"a@b", {"refused:3"}},
      {R"({"characterValidation":6})", u"1", u"x", u"1", {"refused:3"}},
      {R"({"characterValidation":1})", u"1", u"2", u"12", {}},
      // Re-cased or replaced: nothing refused.
      {R"({"characterValidation":4})", u"", u"ann lee", u"Ann Lee", {}},
      {R"({"characterValidation":7})", u"", u"hi. you", u"Hi. You", {}},
      {R"({"characterValidation":9})", u"", u"1,5", u"1.5", {}},
      {spaceToUnderscore, u"", u"a b", u"a_b", {}},
      // Re-cased and dropped in one field: only the drop is a refusal.
      {R"({"characterValidation":4})", u"", u"ann  lee", u"Ann Lee", {"refused:3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json + " typing " + std::string(c.typed.begin(), c.typed.end()));
    showAndSettle(c.start, c.json);
    device().type(c.typed);
    EXPECT_EQ(viewText(), c.text);
    Calls refused;
    for (const std::string& call : calls()) {
      if (call.rfind("refused:", 0) == 0) refused.push_back(call);
    }
    EXPECT_EQ(refused, c.refused);
  }
}

TEST_F(Composition, WithoutExtendedCallbacksACompositionStillRelaysTheText) {
  bridge().setExtendedCallbacks(nullptr);
  showAndSettle(u"", R"({"characterLimit":2})");
  compose(u"あいう");
  device().unmarkText();
  device().type(u"x");
  // The rules hold without the extended callbacks: the commit is still cut to 2 units and the "x"
  // is still refused, but the engine gets no reason for either.
  EXPECT_EQ(calls(), (Calls{"text:あいう:3:3", "text:あい:2:2"}));
}

}  // namespace
}  // namespace bridge_test
