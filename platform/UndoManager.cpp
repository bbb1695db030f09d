/*
 * Keeps undo actions in a deque, newest at the back, so trimming takes from the front.
 */
#include "platform/UndoManager.h"

#include <utility>

namespace platform {

UndoManager::UndoManager(std::size_t levelsOfUndo) : levelsOfUndo_(levelsOfUndo) {}

void UndoManager::setLevelsOfUndo(std::size_t levels) {
  levelsOfUndo_ = levels;
  dropLevelsBeyondLimit();
}

void UndoManager::registerUndo(Action action) {
  if (!action) return;
  actions_.push_back(std::move(action));
  dropLevelsBeyondLimit();
}

void UndoManager::undo() {
  if (actions_.empty()) return;
  // Taken off the stack before it runs, so an action that registers another does not have that one
  // popped instead.
  Action action = std::move(actions_.back());
  actions_.pop_back();
  action();
}

void UndoManager::dropLevelsBeyondLimit() {
  while (levelsOfUndo_ != 0 && actions_.size() > levelsOfUndo_) actions_.pop_front();
}

}  // namespace platform
