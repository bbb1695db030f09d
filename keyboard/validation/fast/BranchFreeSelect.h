#pragma once

// Selections made with conditional moves, for loops where the condition follows the text and a
// branch on it would be mispredicted about as often as not. The compiler is free to turn a
// conditional expression into a branch, and does so in such loops, so on x86-64 the move is
// written out; elsewhere plain expressions give the same answers.

#include <cstdint>

namespace nkb {

// a == b ? ifEqual : otherwise
inline std::uint32_t selectIfEqual(std::uint32_t a, std::uint32_t b, std::uint32_t ifEqual,
                                   std::uint32_t otherwise) {
#if defined(__x86_64__) && defined(__GNUC__)
  asm("cmpl %2, %3\n\tcmove %1, %0" : "+r"(otherwise) : "r"(ifEqual), "r"(a), "r"(b) : "cc");
  return otherwise;
#else
  return a == b ? ifEqual : otherwise;
#endif
}

// value != 0 ? value : otherwise
inline std::uint32_t selectIfNonZero(std::uint32_t value, std::uint32_t otherwise) {
#if defined(__x86_64__) && defined(__GNUC__)
  asm("testl %1, %1\n\tcmovne %1, %0" : "+r"(otherwise) : "r"(value) : "cc");
  return otherwise;
#else
  return value != 0 ? value : otherwise;
#endif
}

}  // namespace nkb
