/*
 * Checks how one line of a demo script becomes a verb, separate words and a closing text. Blank
 * lines and comments give no command, and malformed lines throw a ScriptError whose message
 * explains the problem.
 */
#include "demo/ScriptCommand.h"

#include <gtest/gtest.h>

namespace nkb::demo {
namespace {

// The verb decides the split: setText takes "name" as a word and keeps "Ann Lee" whole. Plain text
// loses its outer blanks, while quoted text is read as a JSON string and keeps them.
TEST(DemoScriptLine, WordsAndTextsAreSplitAsTheVerbWants) {
  struct Case {
    const char* line;
    std::string verb;
    std::vector<std::string> words;
    std::string text;
  } cases[] = {
      {"focus age", "focus", {"age"}, ""},
      {"  select 0   2 ", "select", {"0", "2"}, ""},
      {"type hello world  ", "type", {}, "hello world"},
      {"type \"  two spaces\\n\"", "type", {}, "  two spaces\n"},
      {"setText name Ann Lee", "setText", {"name"}, "Ann Lee"},
      {"autofill 1 player1", "autofill", {"1"}, "player1"},
      {"saveCredentials example.com\r", "saveCredentials", {}, "example.com"},
      {"device {\"device\": \"tablet\"}", "device", {}, "{\"device\": \"tablet\"}"},
      {"type 🎉", "type", {}, "🎉"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto command = parseScriptLine(c.line);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->verb, c.verb);
    EXPECT_EQ(command->words, c.words);
    EXPECT_EQ(command->text, c.text);
  }
}

TEST(DemoScriptLine, BlankLinesAndCommentsAreSkipped) {
  for (const char* line : {"", "   ", "\t", "# a comment", "   # indented"}) {
    EXPECT_FALSE(parseScriptLine(line).has_value()) << line;
  }
}

TEST(DemoScriptLine, MalformedLinesSayWhy) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"shout hello", "unknown command 'shout'"},
      {"focus", "usage: focus FIELD"},
      {"select 1", "usage: select START END"},
      {"return now", "usage: return"},
      {"type \"unterminated", "the text is not a valid JSON string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      parseScriptLine(c.line);
      // Reached when nothing was thrown; without it a wrongly accepted line would pass.
      ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
      // Looks for a fragment, so the full message may carry more context.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace nkb::demo
