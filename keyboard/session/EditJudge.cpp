#include "keyboard/session/EditJudge.h"

#include <algorithm>

namespace nkb {

EditVerdict judgeTypedEdit(const EditRules& rules, const TypedEdit& edit, EmojiTest hasEmoji) {
  if (edit.replacement.empty()) return EditVerdict::Allow;  // deleting is always allowed
  // Marked text is provisional: the field's rules judge it once it is committed.
  if (edit.composing) return EditVerdict::Allow;
  if (rules.lineType != NKB_LINE_TYPE_MULTI_LINE_NEWLINE && edit.replacement == u"\n") {
    return EditVerdict::Done;
  }
  if (!rules.emojisAllowed && rules.characterLimit != 0 &&
      static_cast<std::uint64_t>(edit.currentViewLength) >= rules.characterLimit) {
    // The length the edit would leave, without building the text.
    const std::int64_t location = std::clamp<std::int64_t>(edit.location, 0, edit.textLength);
    const std::int64_t removed =
        std::clamp<std::int64_t>(edit.removed, 0, edit.textLength - location);
    const auto resulting = static_cast<std::uint64_t>(
        edit.textLength - removed + static_cast<std::int64_t>(edit.replacement.size()));
    if (resulting > rules.characterLimit) return EditVerdict::RefuseCharacterLimit;
  }
  if (edit.firstResponder && !rules.emojisAllowed && hasEmoji(edit.replacement)) {
    return EditVerdict::RefuseEmoji;
  }
  return EditVerdict::Allow;
}

std::optional<CommitCut> judgeCommit(const EditRules& rules, std::uint64_t textLength,
                                     std::u16string_view piece, EmojiTest hasEmoji) {
  // Refused whole, as a typed edit with an emoji is.
  if (!rules.emojisAllowed && hasEmoji(piece)) return CommitCut{NKB_EDIT_REFUSED_EMOJI, 0};
  // Unlike a typed edit, a commit is cut whatever the emoji policy: the user never saw the limit
  // while composing.
  if (rules.characterLimit == 0) return std::nullopt;
  const std::uint64_t before = textLength - piece.size();
  const std::uint64_t room = before >= rules.characterLimit ? 0 : rules.characterLimit - before;
  if (piece.size() <= room) return std::nullopt;
  return CommitCut{NKB_EDIT_REFUSED_CHARACTER_LIMIT, room};
}

}  // namespace nkb
