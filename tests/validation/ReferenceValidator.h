/*
 * Each function that judges a code unit returns the unit to keep, possibly converted, or 0 to drop
 * it. validate() feeds the units in one at a time and appends what validateChar() returns, so
 * later units are judged against the converted output and not the raw input. validateChar()
 * handles the built-in modes itself and passes mode 8 to applyRuleSet(), where the first matching
 * rule decides. No state outlives a call: the settings, the accepted text and the positions are
 * all passed in.
 */
#pragma once

// The straightforward per-code-unit validation, written plainly from the rules it implements:
// each code unit is judged by scanning the output accepted so far. Quadratic, and kept only as
// the reference that the product's one-pass validation must agree with (tests and fuzzing).
// It shares no code with the product: classes come from ICU directly, searches are plain loops,
// and the rule set is read through its getters.

#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "keyboard/validation/NKBCharacterValidator.h"

namespace reference {

// Works on a single UTF-16 unit, so either half of a surrogate pair has the surrogate category and
// is not a letter. Combining marks count as letters.
inline bool isLetter(char16_t c) {
  switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
      return true;
    default:
      return false;
  }
}
inline bool isLower(char16_t c) {
  return u_charType(c) == U_LOWERCASE_LETTER;
}
inline bool isUpper(char16_t c) {
  return u_charType(c) == U_UPPERCASE_LETTER || u_charType(c) == U_TITLECASE_LETTER;
}
inline bool isDigit(char16_t c) {
  return c >= '0' && c <= '9';
}
inline bool isAsciiLetter(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// The C locale's toupper / tolower.
inline char16_t upper(char16_t c) {
  return c >= 'a' && c <= 'z' ? char16_t(c - 32) : c;
}
inline char16_t lower(char16_t c) {
  return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
}
// Since upper() and lower() convert ASCII only, this holds just for A-Z and a-z; a letter such as
// é is not cased here.
inline bool isCased(char16_t c) {
  return isLetter(c) && upper(c) != lower(c);
}

inline bool contains(char16_t c, const char16_t* text, int32_t length) {
  for (int32_t i = 0; i < length; ++i)
    if (text[i] == c) return true;
  return false;
}
inline int32_t indexOf(char16_t c, const char16_t* text, int32_t length) {
  for (int32_t i = 0; i < length; ++i)
    if (text[i] == c) return i;
  return -1;
}
inline int32_t lastIndexOf(char16_t c, const char16_t* text, int32_t length) {
  for (int32_t i = length - 1; i >= 0; --i)
    if (text[i] == c) return i;
  return -1;
}
inline int32_t count(char16_t c, const char16_t* text, int32_t length) {
  int32_t n = 0;
  for (int32_t i = 0; i < length; ++i) n += text[i] == c;
  return n;
}
inline int64_t clamp(int64_t value, int64_t min, int64_t max) {
  return std::min(std::max(value, min), max);
}

// ---- custom rules ----

inline char16_t executeAction(char16_t c, int32_t action, int32_t value) {
  switch (action) {
    case 0:
      return c;
    case 1:
      return 0;
    case 2:
      return isUpper(c) ? c : upper(c);
    case 3:
      return isLower(c) ? c : lower(c);
    case 4:
      return char16_t(uint32_t(value) & 0xFFFF);
    default:
      return c;
  }
}

// The text holds accepted units only, so the counts leave out the unit being judged. With operator
// 18 and a second value of 2, a '1' after "11" counts 2 and meets the condition, while after "1"
// it does not.
inline bool conditionMet(const NKBCharacterCondition& condition, char16_t c, const char16_t* text,
                         int32_t length, int32_t p) {
  const int32_t ch = c;
  const int32_t v1 = condition.conditionIntValue1();
  const int32_t v2 = condition.conditionIntValue2();
  switch (condition.conditionOperator()) {
    case 0:
      return ch == v1;
    case 1:
      return ch < v1;
    case 2:
      return ch <= v1;
    case 3:
      return ch > v1;
    case 4:
      return ch >= v1;
    case 5:
      return v1 <= ch && ch <= v2;
    case 6:
      return v1 < ch && ch < v2;
    case 7: {
      const auto& s = condition.conditionStringValue();
      // Without a string there is nothing to match, so the condition fails.
      if (!s) return false;
      for (char16_t unit : *s)
        if (unit == c) return true;
      return false;
    }
    case 8:
      return p == v1;
    case 9:
      return p < v1;
    case 10:
      return p <= v1;
    case 11:
      return p > v1;
    case 12:
      return p >= v1;
    case 13:
      return v1 <= p && p <= v2;
    case 14:
      return v1 < p && p < v2;
    case 15:
      return count(c, text, length) < v2;
    case 16:
      return count(c, text, length) <= v2;
    case 17:
      return count(c, text, length) > v2;
    case 18:
      return count(c, text, length) >= v2;
    case 19:
      // Compares with the previous unit as accepted, after any conversion: if a first 'a' was
      // stored as 'A', a following 'a' is not a repeat. The p > 0 test keeps the read inside the
      // text.
      return p > 0 && text[p - 1] == c;
    default:
      return false;
  }
}

inline char16_t applyRuleSet(const NKBCharacterValidator& ruleSet, char16_t c, const char16_t* text,
                             int32_t length, int32_t p) {
  for (const auto& rule : ruleSet.rules()) {
    const auto& conditions = rule->conditions();
    // All conditions must hold, and a rule with none never matches; otherwise it would hide every
    // rule after it.
    bool met = !conditions.empty();
    for (const auto& condition : conditions) {
      if (!conditionMet(*condition, c, text, length, p)) {
        met = false;
        break;
      }
    }
    if (met) return executeAction(c, rule->action(), rule->actionIntValue());
  }
  return executeAction(c, ruleSet.otherCharacterAction(), ruleSet.otherCharacterActionIntValue());
}

// ---- built-in modes ----

struct Settings {
  int32_t validation = 0;
  int32_t lineType = 0;
  // Not owned; must stay alive during validation. When null, mode 8 keeps whatever passes the line
  // break check.
  const NKBCharacterValidator* ruleSet = nullptr;
};

// In-contract arguments only: 0 <= pos <= length.
inline char16_t validateChar(const Settings& s, char16_t c, const char16_t* text, int32_t length,
                             int32_t pos, int32_t caret, int32_t selectionStart) {
  // Comes before the mode is looked at, so custom rules never see a line break unless the line
  // type is 2.
  if (s.lineType != 2 && (c == '\r' || c == '\n')) return 0;
  const int32_t mode = s.validation;
  if (mode == 0) return c;
  if (mode == 8) return s.ruleSet ? applyRuleSet(*s.ruleSet, c, text, length, pos) : c;
  if (mode == 1 || mode == 2 || mode == 9) {
    // Nothing may go in front of a leading minus, unless exactly one of caret and selection start
    // is 0 and the other is positive.
    if (pos == 0 && length > 0 && text[0] == '-' &&
        !((caret == 0 && selectionStart > 0) || (selectionStart == 0 && caret > 0))) {
      return 0;
    }
    if (isDigit(c)) return c;
    if (c == '-' && (pos == 0 || caret == 0 || selectionStart == 0)) return c;
    // The first separator of either kind wins: "12,5.3" becomes "12,53" in mode 2. Mode 9 stores a
    // comma as a dot, giving "12.53".
    if (mode == 2 && (c == '.' || c == ',') && !contains('.', text, length) &&
        !contains(',', text, length)) {
      return c;
    }
    if (mode == 9 && c == '.' && !contains('.', text, length)) return c;
    if (mode == 9 && c == ',' && !contains('.', text, length)) return '.';
    return 0;
  }
  if (mode == 3) return isAsciiLetter(c) || isDigit(c) ? c : 0;
  if (mode == 4) {
    // True when neither neighbour of the insertion point is a space or an apostrophe; both bounds
    // checks are needed at the ends of the text.
    const bool free = !(pos > 0 && (text[pos - 1] == ' ' || text[pos - 1] == '\'')) &&
                      !(pos < length && (text[pos] == ' ' || text[pos] == '\''));
    if (isCased(c)) {
      if (isLower(c) && (pos == 0 || text[pos - 1] == ' ')) return upper(c);
      if (isUpper(c) && pos > 0 && text[pos - 1] != ' ' && text[pos - 1] != '\'') return lower(c);
      return c;
    }
    if (c == '\'') return !contains('\'', text, length) && free ? c : 0;
    if (c == ' ') return free ? c : 0;
    return 0;
  }
  if (mode == 5) {
    if (isLetter(c)) return c;
    if (isDigit(c)) return c;
    if (c == '@') return indexOf('@', text, length) == -1 ? c : 0;
    if (std::u16string_view(u"!#$%&'*+-/=?^_`{|}~").find(c) != std::u16string_view::npos) return c;
    if (c == '.') {
      // These starting values let a dot into an empty text. When pos equals length, as in calls
      // from validate(), both clamped reads land on the last accepted unit, so the second dot of
      // "a..b" is dropped.
      char16_t before = ' ';
      char16_t after = '\n';
      if (length > 0) {
        before = text[clamp(pos, 0, length - 1)];
        after = text[clamp(int64_t(pos) + 1, 0, length - 1)];
      }
      return before != '.' && after != '.' ? c : 0;
    }
    return 0;
  }
  if (mode == 6) {
    const int32_t d = lastIndexOf('.', text, length);
    if (d == -1) {
      if (isDigit(c)) return length < 3 ? c : 0;
      if (c == '.') return length > 0 ? c : 0;
      return 0;
    }
    // length - 1 - d is the number of digits since the last dot: for "192.168" it is 7 - 1 - 3 =
    // 3, so another digit is dropped.
    if (isDigit(c)) return length - 1 - d < 3 ? c : 0;
    if (c == '.') return d != length - 1 && count('.', text, length) < 3 ? c : 0;
    return 0;
  }
  if (mode == 7) {
    // Needs exactly a dot and one space before the letter: "a. b" becomes "A. B", but after two
    // spaces the b stays small.
    if (isCased(c) && isLower(c) &&
        (pos == 0 || (pos > 1 && text[pos - 1] == ' ' && text[pos - 2] == '.'))) {
      return upper(c);
    }
    return c;
  }
  return 0;
}

// textToAppend, then text from the caret on (from its start when the caret is negative).
inline std::u16string validate(const Settings& s, std::u16string_view text,
                               std::u16string_view textToAppend, int32_t caret,
                               int32_t selectionStart) {
  // Each input unit yields at most one output unit, so the combined size is enough and the buffer
  // never moves while it is being read.
  std::u16string out(text.size() + textToAppend.size(), u'\0');
  int32_t n = 0;
  auto take = [&](char16_t c) {
    const char16_t r = validateChar(s, c, out.data(), n, n, caret, selectionStart);
    if (r != 0) out[n++] = r;
  };
  for (char16_t c : textToAppend) take(c);
  // The cast keeps the comparison signed; compared directly with size(), a negative caret would
  // turn into a huge value and skip the text. Units before a positive caret are left out of the
  // result.
  if (caret < int64_t(text.size())) {
    for (size_t i = size_t(std::max(caret, 0)); i < text.size(); ++i) take(text[i]);
  }
  out.resize(size_t(n));
  return out;
}

}  // namespace reference
