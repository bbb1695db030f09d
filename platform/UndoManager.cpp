#include "platform/UndoManager.h"

#include <utility>

namespace platform {

void UndoManager::registerUndo(Action action) {
  if (action) actions_.push_back(std::move(action));
}

void UndoManager::undo() {
  if (actions_.empty()) return;
  Action action = std::move(actions_.back());
  actions_.pop_back();
  action();
}

}  // namespace platform
