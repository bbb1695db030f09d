#pragma once

#include <cstdint>

#include "platform/TextStorage.h"

namespace platform {

// previousCharacterBoundary() of a stored text, reading only the units near `offset` where it
// can: grapheme rules look back past a boundary only through units outside printable ASCII
// (marks, joiners, regional indicators, pictographs), so there is a boundary before a printable
// ASCII unit whose predecessor cannot attach to it, and what comes before that boundary moves no
// boundary after it. The nearest such place before `offset` bounds what is read; without one
// among the kBoundarySearchLimit units before `offset`, the whole text is read.
std::int32_t previousCharacterBoundary(const TextStorage& text, std::int32_t offset);

inline constexpr std::int32_t kBoundarySearchLimit = 1024;

}  // namespace platform
