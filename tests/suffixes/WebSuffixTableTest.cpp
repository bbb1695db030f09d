/*
 * Holds the web platform's public suffix check to libpsl's answer for names derived from the rules
 * in the file at NKB_PUBLIC_SUFFIX_LIST. Each rule is expanded into nearby names, in Unicode and
 * ASCII, and both implementations are asked about each one. Two smaller tests pin names outside
 * the list and the reversed-label form of rule keys.
 */
#include <gtest/gtest.h>
#include <unicode/uidna.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/psl/PublicSuffixes.h"
#include "platform/web/PublicSuffixKey.h"
#include "platform/web/PublicSuffixes.h"

namespace {

// `name` with each Unicode label in its ASCII form, or empty when ICU cannot convert it.
std::string asciiName(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  UIDNA* idna = uidna_openUTS46(UIDNA_DEFAULT, &status);
  char ascii[512];
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  const int32_t length = uidna_nameToASCII_UTF8(idna, name.data(), int32_t(name.size()), ascii,
                                                sizeof ascii, &info, &status);
  uidna_close(idna);
  // A result too long for the buffer sets a failing status, while a label that breaks an IDNA rule
  // only sets info.errors, so both are checked.
  if (U_FAILURE(status) || info.errors != 0 || length <= 0) return {};
  return std::string(ascii, std::size_t(length));
}

// Every name a rule speaks of: the rule's name, a name one and two labels under it, its parent,
// in Unicode and in ASCII.
std::vector<std::string> namesAround(std::string rule) {
  if (rule.starts_with('!')) rule.erase(0, 1);
  if (rule.starts_with("*.")) rule.replace(0, 1, "any");
  std::vector<std::string> names = {rule, "game." + rule, "www.game." + rule};
  if (const auto dot = rule.find('.'); dot != std::string::npos)
    names.push_back(rule.substr(dot + 1));
  // Fixed before the loop, which appends to names: the ASCII forms it adds are not converted
  // again.
  const std::size_t unicode = names.size();
  for (std::size_t i = 0; i < unicode; ++i) {
    const std::string ascii = asciiName(names[i]);
    if (!ascii.empty() && ascii != names[i]) names.push_back(ascii);
  }
  return names;
}

TEST(WebSuffixTableTest, AgreesWithLibpslOnEveryRuleOfTheList) {
  std::ifstream list(NKB_PUBLIC_SUFFIX_LIST);
  ASSERT_TRUE(list) << NKB_PUBLIC_SUFFIX_LIST;
  std::size_t rules = 0;
  std::size_t suffixes = 0;
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream words(line);
    std::string rule;
    // Only the first word of a line is the rule; blank lines yield none.
    if (!(words >> rule) || rule.starts_with("//")) continue;
    ++rules;
    for (const std::string& name : namesAround(rule)) {
      const bool expected = platform::psl::isPublicSuffix(name);
      suffixes += expected;
      ASSERT_EQ(platform::web::isPublicSuffix(name), expected) << name << " (rule " << rule << ")";
    }
  }
  // The list was read and spoke of both kinds of names.
  EXPECT_GT(rules, 1000u);
  EXPECT_GT(suffixes, 1000u);
}

TEST(WebSuffixTableTest, NamesTheListDoesNotKnow) {
  for (const auto& [name, suffix] : std::vector<std::pair<std::string, bool>>{
           {"", false},
           {"localhost", true},
           {"game.localhost", false},
           {"zzzz", true},
           {"a.zzzz", false},
       }) {
    EXPECT_EQ(platform::web::isPublicSuffix(name), suffix) << '"' << name << '"';
  }
}

TEST(WebSuffixTableTest, KeysReverseTheLabels) {
  using platform::web::publicSuffixKey;
  EXPECT_EQ(publicSuffixKey("co.uk"), "uk.co");
  EXPECT_EQ(publicSuffixKey("*.ck"), "ck.*");
  // The exception mark stays in front while the labels behind it are reversed.
  EXPECT_EQ(publicSuffixKey("!www.ck"), "!ck.www");
  EXPECT_EQ(publicSuffixKey("com"), "com");
  EXPECT_EQ(publicSuffixKey(""), "");
}

}  // namespace
