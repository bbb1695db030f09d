#pragma once

#include <string>

#include "keyboard/session/EngineText.h"

namespace nkb {

// `selection` with each end that falls inside a user-perceived character of `text` (between the
// two halves of a surrogate pair, or inside a character the device's boundaries tell, such as an
// emoji with its modifiers) moved to the nearest boundary of that character; halfway, to its
// start. Ends outside the text are left as they are: the view refuses them as the platform does.
// Typing at a split character would otherwise break it into two unpaired halves.
Selection selectionOnCharacterBoundaries(const std::u16string& text, Selection selection);

}  // namespace nkb
