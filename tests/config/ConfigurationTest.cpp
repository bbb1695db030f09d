/*
 * Checks how the engine's JSON text becomes a keyboard configuration: what each key yields, how
 * mistyped or oversized values are converted, and when no configuration results. Two kinds of
 * failure are kept apart. Outer text that does not parse gives a null pointer, while an unusable
 * value or nested rule set costs just that one setting and the others are still read. The rule set
 * is JSON held in a string inside the JSON, so it goes through a second parse and its quotes are
 * escaped in the literals here.
 */
#include <gtest/gtest.h>

#include <string>

#include "keyboard/config/NKBNativeKeyboardConfiguration.h"
#include "tests/support/JsonDocuments.h"

namespace {

using nlohmann::json;

// The result is null when the text does not parse, so a test asserts on the pointer before it
// reads a setting.
std::shared_ptr<const NKBNativeKeyboardConfiguration> parse(const std::string& text) {
  return NKBNativeKeyboardConfiguration::fromJSONText(text, nkb::test::jsonReader());
}

// The baseline for absent keys and for values of the wrong kind alike. The default
// characterValidation is a present 0, not nullopt, which stands for a code with no mode; the rule
// set, label and placeholder default to absent.
void expectDefaults(const NKBNativeKeyboardConfiguration& c) {
  EXPECT_EQ(c.keyboardType(), 0);
  EXPECT_EQ(c.characterValidation(), 0);
  EXPECT_EQ(c.lineType(), 0);
  EXPECT_EQ(c.autocapitalizationType(), 0);
  EXPECT_EQ(c.autofillType(), 0);
  EXPECT_EQ(c.returnKeyType(), 0);
  EXPECT_FALSE(c.autocorrection());
  EXPECT_FALSE(c.secure());
  EXPECT_FALSE(c.richTextEditing());
  EXPECT_FALSE(c.emojisAllowed());
  EXPECT_FALSE(c.hasNext());
  EXPECT_EQ(c.characterLimit(), 0);
  EXPECT_EQ(c.characterValidator(), nullptr);
  EXPECT_EQ(c.label(), std::nullopt);
  EXPECT_EQ(c.placeholder(), std::nullopt);
}

TEST(Configuration, EmptyObjectGivesEveryDefault) {
  const auto configuration = parse("{}");
  ASSERT_NE(configuration, nullptr);
  expectDefaults(*configuration);
}

// Each value differs from its default, so a key that is not read fails its check. The
// otherCharacterAction of 1 has to survive the second parse, and unknownKey must be ignored
// without spoiling the rest.
TEST(Configuration, ReadsEveryKey) {
  const auto configuration = parse(R"({"keyboardType":4,"characterValidation":5,"lineType":2,
      "autocapitalizationType":3,"autofillType":7,"returnKeyType":6,"autocorrection":true,
      "secure":true,"richTextEditing":true,"emojisAllowed":true,"hasNext":true,
      "characterLimit":32,"characterValidatorJSON":"{\"otherCharacterAction\":1}",
      "label":"E-mail address","placeholder":"name@example.com","unknownKey":[1,2,3]})");
  ASSERT_NE(configuration, nullptr);
  EXPECT_EQ(configuration->keyboardType(), 4);
  EXPECT_EQ(configuration->characterValidation(), 5);
  EXPECT_EQ(configuration->lineType(), 2);
  EXPECT_EQ(configuration->autocapitalizationType(), 3);
  EXPECT_EQ(configuration->autofillType(), 7);
  EXPECT_EQ(configuration->returnKeyType(), 6);
  EXPECT_TRUE(configuration->autocorrection());
  EXPECT_TRUE(configuration->secure());
  EXPECT_TRUE(configuration->richTextEditing());
  EXPECT_TRUE(configuration->emojisAllowed());
  EXPECT_TRUE(configuration->hasNext());
  EXPECT_EQ(configuration->characterLimit(), 32);
  ASSERT_NE(configuration->characterValidator(), nullptr);
  EXPECT_EQ(configuration->characterValidator()->otherCharacterAction(), 1);
  EXPECT_EQ(configuration->label(), u"E-mail address");
  EXPECT_EQ(configuration->placeholder(), u"name@example.com");
}

// The texts are kept as given, an empty one included; any other kind of value is none (no number
// or boolean is spelled out as a name).
TEST(Configuration, LabelAndPlaceholderAreStringsOrNone) {
  const struct {
    const char* value;
    std::optional<std::u16string> read;
  } cases[] = {
      {R"("Prénom 🙂")", u"Prénom 🙂"},
      {R"("")", u""},
      {"12", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {R"(["a"])", std::nullopt},
      {R"({"a":1})", std::nullopt},
  };
  for (const auto& c : cases) {
    // The value is spliced in as raw JSON, so the case 12 makes a number under both keys, while
    // the string cases bring their own quotes.
    const auto configuration =
        parse(std::string(R"({"label":)") + c.value + R"(,"placeholder":)" + c.value + "}");
    ASSERT_NE(configuration, nullptr) << c.value;
    EXPECT_EQ(configuration->label(), c.read) << c.value;
    EXPECT_EQ(configuration->placeholder(), c.read) << c.value;
  }
}

TEST(Configuration, ConvertsNumbersStringsAndBooleansLikeThePlatform) {
  // Fractions are cut toward zero: 2.9 gives 2 and -1.5 gives -1. Strings are read from the front,
  // past leading blanks and up to the first character that does not fit, so "12ab" gives 12 and "
  // -3" gives -3. As booleans, 2, "true" and "Y" are true, "no" and "0" false.
  const auto c = parse(R"({"keyboardType":2.9,"characterValidation":-1.5,"lineType":true,
      "characterLimit":"12ab","autofillType":-1,"returnKeyType":"  -3","secure":2,
      "hasNext":"true","autocorrection":"no","emojisAllowed":"0","richTextEditing":"Y"})");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->keyboardType(), 2);
  EXPECT_EQ(c->characterValidation(), std::nullopt);  // -1: a code with no mode
  EXPECT_EQ(c->lineType(), NKB_LINE_TYPE_MULTI_LINE_SUBMIT);
  EXPECT_EQ(c->characterLimit(), 12);
  EXPECT_EQ(c->autofillType(), -1);  // widened with its sign
  EXPECT_EQ(c->returnKeyType(), -3);
  EXPECT_TRUE(c->secure());
  EXPECT_TRUE(c->hasNext());
  EXPECT_FALSE(c->autocorrection());
  EXPECT_FALSE(c->emojisAllowed());
  EXPECT_TRUE(c->richTextEditing());
}

// Values out of range clamp to the nearest int32 limit and must not wrap. 4294967297 is 2^32 + 1,
// so keeping its low 32 bits would give a plausible 1 instead of INT32_MAX. A long digit string
// clamps the same way.
TEST(Configuration, HugeNumbersSaturate) {
  const auto c = parse(R"({"characterLimit":1e300,"keyboardType":-99999999999,
      "autofillType":4294967297,"lineType":"123456789012345678901234567890"})");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->characterLimit(), INT32_MAX);
  EXPECT_EQ(c->keyboardType(), INT32_MIN);
  EXPECT_EQ(c->autofillType(), INT32_MAX);
  EXPECT_EQ(c->lineType(), NKB_LINE_TYPE_MULTI_LINE_SUBMIT);  // INT32_MAX: an unknown code
}

// Tries 13 keys with 5 values each, 65 documents in all, and checks every setting each time, so a
// bad value can neither change its own setting nor leak into another.
TEST(Configuration, WrongTypesAtEveryKeyReadAsAbsent) {
  const char* keys[] = {
      "keyboardType",          "characterValidation", "lineType",       "autocapitalizationType",
      "autofillType",          "returnKeyType",       "autocorrection", "secure",
      "richTextEditing",       "emojisAllowed",       "hasNext",        "characterLimit",
      "characterValidatorJSON"};
  const json wrongValues[] = {nullptr, json::array({1, true}), json::object({{"a", 1}}),
                              json::object(), json::array()};
  for (const char* key : keys) {
    for (const json& wrong : wrongValues) {
      // A braced list of pairs that start with a string becomes a JSON object in nlohmann, so this
      // is a document with the single member key.
      const auto configuration = parse(json{{key, wrong}}.dump());
      ASSERT_NE(configuration, nullptr);
      expectDefaults(*configuration);
    }
  }
  // Numbers and booleans are not rule-set texts.
  EXPECT_EQ(parse(R"({"characterValidatorJSON":5})")->characterValidator(), nullptr);
  EXPECT_EQ(parse(R"({"characterValidatorJSON":true})")->characterValidator(), nullptr);
}

// The text "5" is valid JSON, yet it is no rule set either. The two settings beside it prove that
// the failure stays inside the nested text.
TEST(Configuration, RuleSetTextThatDoesNotParseLeavesNoneAndTheRestStands) {
  for (const char* rules : {"", "{", "not json", "5", "{\"rules\":[}"}) {
    const auto configuration = parse(json{
        {"characterValidatorJSON", rules},
        {"characterValidation", 8},
        {"secure", true}}.dump());
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->characterValidator(), nullptr) << rules;
    EXPECT_EQ(configuration->characterValidation(), 8);
    EXPECT_TRUE(configuration->secure());
  }
  // The brackets balance, so this is well-formed JSON nested 100000 deep; it must leave no rule
  // set and still let lineType be read.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const auto configuration = parse(json{{"characterValidatorJSON", deep}, {"lineType", 2}}.dump());
  ASSERT_NE(configuration, nullptr);
  EXPECT_EQ(configuration->characterValidator(), nullptr);
  EXPECT_EQ(configuration->lineType(), 2);
}

// An empty object differs from an empty string: it gives a rule set that is present but has no
// rules.
TEST(Configuration, EmptyRuleSetObjectGivesARuleSetWithNoRules) {
  const auto configuration = parse(R"({"characterValidatorJSON":"{}"})");
  ASSERT_NE(configuration, nullptr);
  ASSERT_NE(configuration->characterValidator(), nullptr);
  EXPECT_TRUE(configuration->characterValidator()->rules().empty());
  EXPECT_EQ(configuration->characterValidator()->otherCharacterAction(), 0);
}

// Parsing into the same object twice must not carry state over: the second document lacks the key,
// so the first one's rule set has to go.
TEST(Configuration, ParsingAgainReplacesTheRuleSet) {
  NKBNativeKeyboardConfiguration configuration;
  configuration.parseJSON(nkb::test::JsonOf(json{{"characterValidatorJSON", "{\"rules\":[]}"}}));
  ASSERT_NE(configuration.characterValidator(), nullptr);
  configuration.parseJSON(nkb::test::JsonOf(json{{"secure", true}}));
  EXPECT_EQ(configuration.characterValidator(), nullptr);
}

// Trailing text after a complete object and a top-level string are refused too. The last input is
// a balanced array, and a shallow array does give a configuration
// (TopLevelArrayReadsAsTheEmptyObject), so it is the depth that makes this one null.
TEST(Configuration, TextThatDoesNotParseGivesNone) {
  for (const std::string& text :
       {std::string(), std::string("{"), std::string("not json"), std::string("{\"a\":1} x"),
        std::string("\xFF\xFE{}"), std::string("{\"secure\":tru}"), std::string("\"{}\""),
        std::string(100000, '{'), std::string(100000, '[') + std::string(100000, ']')}) {
    // Some inputs run to 100000 characters or more, so the failure message shows just the first
    // 20.
    EXPECT_EQ(parse(text), nullptr) << text.substr(0, 20);
  }
}

// The engine's text is parsed as it comes: a byte that is not UTF-8 reads as U+FFFD, as it does
// in every text the engine hands over, instead of making the configuration unreadable.
TEST(Configuration, BytesThatAreNotUtf8ReadAsReplacementCharacters) {
  // The bad bytes sit in an ordinary literal because a raw string would keep the escapes as text.
  // 0xFF becomes one U+FFFD and the cut sequence 0xE2 0x82 becomes another, so the condition holds
  // three units.
  const auto configuration =
      parse(R"({"secure":true,"characterValidatorJSON":"{\"otherCharacterAction\":1,\"rules\":[{)"
            R"(\"conditions\":[{\"conditionOperator\":7,\"conditionStringValue\":\"a)"
            "\xFF\xE2\x82"
            R"(\"}]}]}"})");
  ASSERT_NE(configuration, nullptr);
  EXPECT_TRUE(configuration->secure());
  const auto& ruleSet = configuration->characterValidator();
  ASSERT_NE(ruleSet, nullptr);
  ASSERT_EQ(ruleSet->rules().size(), 1u);
  EXPECT_EQ(ruleSet->rules()[0]->conditions()[0]->conditionStringValue(), u"a\uFFFD\uFFFD");
  const char16_t text[] = u"";
  // The replacement character is now part of the condition's string and passes; b matches no rule,
  // and with otherCharacterAction 1 it comes back as 0.
  EXPECT_EQ(ruleSet->validate(u'\uFFFD', text, 0, 0, -1), u'\uFFFD');
  EXPECT_EQ(ruleSet->validate(u'b', text, 0, 0, -1), 0);
}

TEST(Configuration, TopLevelArrayReadsAsTheEmptyObject) {
  const auto configuration = parse(R"([{"secure":true}])");
  ASSERT_NE(configuration, nullptr);
  expectDefaults(*configuration);
  // Here the value skips the text stage: a bare number also reads as an object with no keys.
  const auto direct = NKBNativeKeyboardConfiguration::initWithJSON(nkb::test::JsonOf(json(42)));
  expectDefaults(*direct);
}

// Follows the nested text through to its effect: a is in the condition's string and returns
// unchanged, c is not and returns 0.
TEST(Configuration, NestedRuleSetIsUsable) {
  const auto configuration = parse(R"({"characterValidation":8,"characterValidatorJSON":
      "{\"otherCharacterAction\":1,\"rules\":[{\"conditions\":[{\"conditionOperator\":7,\"conditionStringValue\":\"ab\"}]}]}"})");
  ASSERT_NE(configuration, nullptr);
  const auto& ruleSet = configuration->characterValidator();
  ASSERT_NE(ruleSet, nullptr);
  const char16_t text[] = u"";
  EXPECT_EQ(ruleSet->validate(u'a', text, 0, 0, -1), u'a');
  EXPECT_EQ(ruleSet->validate(u'c', text, 0, 0, -1), 0);
}

}  // namespace
