/*
 * Gives each new item its own freshly allocated default groups, so changing one item's leaves
 * others alone.
 */
#include "platform/TextInputAssistantItem.h"

namespace platform {

TextInputAssistantItem::TextInputAssistantItem()
    : leading_{std::make_shared<BarButtonGroup>(BarButtonGroup{{"undo", "redo"}})},
      trailing_{std::make_shared<BarButtonGroup>(BarButtonGroup{{"paste"}})} {}

}  // namespace platform
