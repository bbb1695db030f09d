#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace platform {

// The undo stack of a text input. Each level holds the action that reverts one user edit, or one
// run of coalesced typing. Like the platform's undo manager it keeps at most levelsOfUndo levels
// (0: no limit) and drops the oldest first, so a long editing session holds a bounded history.
class UndoManager {
 public:
  using Action = std::function<void()>;

  // The limit a text input's undo stack starts with.
  static constexpr std::size_t kDefaultLevelsOfUndo = 100;

  explicit UndoManager(std::size_t levelsOfUndo = kDefaultLevelsOfUndo);

  std::size_t levelsOfUndo() const { return levelsOfUndo_; }
  // A lower limit drops the oldest levels beyond it at once.
  void setLevelsOfUndo(std::size_t levels);

  // A new newest level; the oldest goes when that passes the limit.
  void registerUndo(Action action);
  // Runs and drops the newest action; nothing when there is none. An action may throw (a text
  // input's action raises RangeException when its text was replaced meanwhile); it is dropped
  // all the same.
  void undo();
  bool canUndo() const { return !actions_.empty(); }
  // The levels held.
  std::size_t actionCount() const { return actions_.size(); }
  void removeAllActions() { actions_.clear(); }

 private:
  void dropLevelsBeyondLimit();

  std::size_t levelsOfUndo_;
  std::deque<Action> actions_;
};

}  // namespace platform
