#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "keyboard/session/EditRules.h"
#include "nkb/nkb.h"

// The verdicts on the user's edits under the field's rules, from what the edit is and what the
// view holds: no view is needed to ask. Whether a text holds an emoji is the toolkit's knowledge
// (its emoji font), so the caller lends that test; it runs only where a verdict needs it.
namespace nkb {

using EmojiTest = bool (*)(std::u16string_view text);

// An edit the view asks about before making it: [location, location + removed) of a text of
// `textLength` units becomes `replacement`.
struct TypedEdit {
  std::int64_t textLength = 0;
  std::int64_t location = 0;
  std::int64_t removed = 0;
  std::u16string_view replacement;
  // The length of the current view's text, which the limit guards.
  std::int64_t currentViewLength = 0;
  bool composing = false;      // the view holds marked text
  bool firstResponder = true;  // the view holds the focus
};

enum class EditVerdict {
  Allow,
  Done,                  // a return in a field without new lines: refused, the engine hears Done
  RefuseCharacterLimit,  // refused, the engine hears why
  RefuseEmoji,
};

EditVerdict judgeTypedEdit(const EditRules& rules, const TypedEdit& edit, EmojiTest hasEmoji);

// A composition's committed text, judged as one edit typed at its place once the input method
// lets it go. Marked text is never judged while composing: the input method owns it.
struct CommitCut {
  nkb_EditRefusedReason reason;
  // The committed text keeps its longest prefix within this many units that ends between two
  // user-perceived characters (0: all of it goes).
  std::uint64_t room = 0;
};

// None when the committed `piece` stays whole in a text of `textLength` units (the piece
// included).
std::optional<CommitCut> judgeCommit(const EditRules& rules, std::uint64_t textLength,
                                     std::u16string_view piece, EmojiTest hasEmoji);

}  // namespace nkb
