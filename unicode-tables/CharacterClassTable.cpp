/*
 * Compiles the build-generated bytes into one directly indexed table of 65,536 entries.
 */
#include "unicode-tables/CharacterClassTable.h"

namespace nkb::unicode {

alignas(64) const std::uint8_t kCharacterClassTable[0x10000] = {
#include "CharacterClassTable.inc"
};

}  // namespace nkb::unicode
