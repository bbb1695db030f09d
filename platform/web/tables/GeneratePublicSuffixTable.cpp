// Writes the rules of the public-suffix list (the text file of Debian's publicsuffix package, the
// one libpsl reads natively) as one text for the web device (platform/web/PublicSuffixes.cpp):
// each rule spelt as platform/web/PublicSuffixKey.h says (labels reversed), sorted bytewise, a
// line each, every line leaving out what it shares with the line before. "!" exceptions and "*"
// wildcards are kept; a rule in Unicode is listed once more in its ASCII form (xn--), the form a
// domain may come in. Runs at build time on the build host, with its ICU.
//
// Usage: nkb_public_suffix_table LIST.dat OUTPUT.inc
#include <unicode/uidna.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "platform/web/PublicSuffixKey.h"

namespace {

// The rule's name in ASCII (each Unicode label as xn--), or the rule unchanged when it is ASCII
// already or ICU cannot convert it.
std::string asciiForm(const std::string& rule) {
  if (std::all_of(rule.begin(), rule.end(), [](char c) { return (c & 0x80) == 0; })) return rule;
  UErrorCode status = U_ZERO_ERROR;
  UIDNA* idna = uidna_openUTS46(UIDNA_DEFAULT, &status);
  if (U_FAILURE(status)) return rule;
  char ascii[512];
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  const int32_t length = uidna_nameToASCII_UTF8(
      idna, rule.data(), static_cast<int32_t>(rule.size()), ascii, sizeof ascii, &info, &status);
  uidna_close(idna);
  if (U_FAILURE(status) || info.errors != 0 || length <= 0 || length >= int32_t(sizeof ascii)) {
    return rule;
  }
  return std::string(ascii, static_cast<std::size_t>(length));
}

// A C++ string literal of `text`, its bytes above ASCII as octal escapes (which, unlike hex
// ones, never swallow the characters after them).
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (const unsigned char byte : text) {
    if (byte < 0x20 || byte >= 0x7f || byte == '"' || byte == '\\') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      out += escape;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " LIST.dat OUTPUT.inc\n";
    return 2;
  }
  std::ifstream list(argv[1]);
  if (!list) {
    std::cerr << argv[0] << ": cannot read " << argv[1] << '\n';
    return 1;
  }
  // Each rule is the first word of its line; "//" starts a comment line.
  std::set<std::string> keys;
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream words(line);
    std::string rule;
    if (!(words >> rule) || rule.rfind("//", 0) == 0) continue;
    keys.insert(platform::web::publicSuffixKey(rule));
    std::string prefix;
    std::string name = rule;
    if (name[0] == '!' || name.rfind("*.", 0) == 0) {
      prefix = name[0] == '!' ? "!" : "*.";
      name = name.substr(prefix.size());
    }
    keys.insert(platform::web::publicSuffixKey(prefix + asciiForm(name)));
  }
  if (keys.empty()) {
    std::cerr << argv[0] << ": no rules in " << argv[1] << '\n';
    return 1;
  }
  std::ofstream out(argv[2]);
  out << "// Generated at build time by platform/web/tables/GeneratePublicSuffixTable.cpp from\n"
      << "// the public-suffix list: " << keys.size()
      << " rules, labels reversed, sorted bytewise,\n"
      << "// each line leaving out what it shares with the line before.\n";
  std::string previous;
  for (const std::string& key : keys) {
    std::size_t shared = 0;
    while (shared < platform::web::kMostSharedBytes && shared < key.size() &&
           shared < previous.size() && key[shared] == previous[shared]) {
      ++shared;
    }
    const char sharedBytes = static_cast<char>(platform::web::kSharedBytesBase + shared);
    out << literal(sharedBytes + key.substr(shared) + "\n") << "\n";
    previous = key;
  }
  return out ? 0 : 1;
}
