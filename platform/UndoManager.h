#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

// The undo stack of a text input: each user edit registers the action that reverts it.
class UndoManager {
 public:
  using Action = std::function<void()>;

  void registerUndo(Action action);
  // Runs and drops the newest action; nothing when there is none. An action may throw (a text
  // input's action raises RangeException when its text was replaced meanwhile); it is dropped
  // all the same.
  void undo();
  bool canUndo() const { return !actions_.empty(); }
  std::size_t actionCount() const { return actions_.size(); }
  void removeAllActions() { actions_.clear(); }

 private:
  std::vector<Action> actions_;
};

}  // namespace platform
