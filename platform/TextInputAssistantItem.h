#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// A group of shortcut buttons shown beside the keyboard's suggestions.
struct BarButtonGroup {
  std::vector<std::string> items;
};

// The shortcut bar of a text input: leading and trailing groups of buttons.
class TextInputAssistantItem {
 public:
  using Groups = std::vector<std::shared_ptr<BarButtonGroup>>;

  // The platform's default: undo/redo on the leading side, paste on the trailing side.
  TextInputAssistantItem();

  const Groups& leadingBarButtonGroups() const { return leading_; }
  const Groups& trailingBarButtonGroups() const { return trailing_; }
  void setLeadingBarButtonGroups(Groups groups) { leading_ = std::move(groups); }
  void setTrailingBarButtonGroups(Groups groups) { trailing_ = std::move(groups); }

 private:
  Groups leading_;
  Groups trailing_;
};

}  // namespace platform
