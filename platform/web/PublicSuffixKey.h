#pragma once

#include <string>
#include <string_view>

namespace platform::web {

// How the web device's public-suffix table spells a rule: its labels in reverse order ("*.ck"
// becomes "ck.*"), an exception keeping its "!" in front ("!www.ck" becomes "!ck.www"). Rules
// under one name then sort together and share their beginnings, which the table leaves out.
inline std::string publicSuffixKey(std::string_view rule) {
  std::string key;
  key.reserve(rule.size());
  if (rule.starts_with('!')) {
    key += '!';
    rule.remove_prefix(1);
  }
  for (std::size_t end = rule.size();;) {
    const std::size_t dot = rule.rfind('.', end == 0 ? 0 : end - 1);
    const std::size_t begin = dot == std::string_view::npos || end == 0 ? 0 : dot + 1;
    key.append(rule.substr(begin, end - begin));
    if (begin == 0) break;
    key += '.';
    end = dot;
  }
  return key;
}

// A line of the table: one character, '0' plus how many leading bytes the key shares with the
// key of the line before, then the rest of the key.
constexpr char kSharedBytesBase = '0';
constexpr std::size_t kMostSharedBytes = 75;  // '0' + 75 is '{': still one printable byte

}  // namespace platform::web
