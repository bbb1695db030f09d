#include "keyboard/session/EditRules.h"

namespace nkb {

EditRules EditRules::from(const NKBNativeKeyboardConfiguration& configuration) {
  return {
      .emojisAllowed = configuration.emojisAllowed(),
      .characterValidation = configuration.characterValidation(),
      .lineType = configuration.lineType(),
      // A negative limit becomes a very large one, which no text reaches.
      .characterLimit =
          static_cast<std::uint64_t>(static_cast<std::int64_t>(configuration.characterLimit())),
  };
}

}  // namespace nkb
