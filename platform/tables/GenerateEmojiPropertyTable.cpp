// Writes the C++ source of platform::emojiPropertyRanges() (platform/EmojiPropertyTable.h) to the
// path given as its one argument, from the build host's ICU. Runs at build time.
#include <unicode/uchar.h>
#include <unicode/uniset.h>

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

// The outer brackets form a union, so one of the three properties is enough. Emoji_Component
// brings in the ASCII digits, # and *.
constexpr char16_t kEmojiProperties[] = u"[[:Emoji:][:Emoji_Component:][:Extended_Pictographic:]]";

void writeTable(const icu::UnicodeSet& set, std::ostream& out) {
  UVersionInfo version;
  u_getUnicodeVersion(version);
  out << "// Generated at build time by platform/tables/GenerateEmojiPropertyTable.cpp from\n"
      << "// ICU (Unicode " << int(version[0]) << '.' << int(version[1])
      << "): the code points with the properties Emoji, Emoji_Component or\n"
      << "// Extended_Pictographic.\n"
      << "#include \"platform/EmojiPropertyTable.h\"\n\n"
      << "namespace platform {\nnamespace {\n\n"
      << "constexpr std::pair<char32_t, char32_t> kRanges[] = {\n";
  // The longest line, with two six-digit code points, takes 26 characters and the terminator, so
  // it fits.
  char line[48];
  // UnicodeSet keeps its ranges ascending and disjoint with both ends included, and the table
  // inherits that. %04X only pads: 0x23 becomes 0x0023, while 0x1F600 keeps five digits.
  for (int32_t i = 0; i < set.getRangeCount(); ++i) {
    std::snprintf(line, sizeof line, "    {0x%04X, 0x%04X},\n",
                  static_cast<unsigned>(set.getRangeStart(i)),
                  static_cast<unsigned>(set.getRangeEnd(i)));
    out << line;
  }
  out << "};\n\n}  // namespace\n\n"
      << "std::span<const std::pair<char32_t, char32_t>> emojiPropertyRanges() {\n"
      << "  return kRanges;\n}\n\n}  // namespace platform\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " OUTPUT.cpp\n";
    return 2;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeSet set(kEmojiProperties, status);
  // Checked before the output is opened, so a failure leaves an existing file untouched. An empty
  // set would also generate an array without elements, which C++ does not allow.
  if (U_FAILURE(status) || set.isEmpty()) {
    std::cerr << "ICU has no emoji properties: " << u_errorName(status) << '\n';
    return 1;
  }
  std::ofstream out(argv[1], std::ios::trunc);
  writeTable(set, out);
  // Closing flushes the buffer, so the test below catches late write errors as well as a failed
  // open.
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
