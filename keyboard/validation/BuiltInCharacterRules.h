#pragma once

#include <cstdint>
#include <string_view>

#include "keyboard/text/CodeUnits.h"

// The built-in modes' judgement of one code unit c standing at `pos` in an arbitrary buffer
// text[0 .. textLength-1]. Each returns the resulting code unit, 0 to drop c. The buffer is read
// only at indices inside it, so positions outside 0 .. textLength read as no code unit.
namespace nkb {

struct CharacterContext {
  const char16_t* text;
  std::int32_t textLength;
  std::int32_t pos;
  std::int32_t caretPosition;
  std::int32_t selectionStartPosition;

  // The text accepted so far.
  std::u16string_view accepted() const { return codeUnits(text, textLength); }
  // The code unit at `index`, or 0 outside the buffer.
  char16_t at(std::int64_t index) const {
    return index >= 0 && index < textLength ? text[index] : u'\0';
  }
};

enum class NumericKind { Integer, Decimal, DecimalPoint };

char16_t numericCharacter(NumericKind kind, char16_t c, const CharacterContext& context);
char16_t alphanumericCharacter(char16_t c);
char16_t nameCharacter(char16_t c, const CharacterContext& context);
char16_t emailCharacter(char16_t c, const CharacterContext& context);
char16_t ipAddressCharacter(char16_t c, const CharacterContext& context);
char16_t sentenceCharacter(char16_t c, const CharacterContext& context);

}  // namespace nkb
