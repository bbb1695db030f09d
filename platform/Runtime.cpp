/*
 * Maps class names to class objects under one mutex, and tests an object's kind by comparing exact
 * class names.
 */
#include "platform/Runtime.h"

namespace platform {

bool RuntimeObject::isKindOfClass(const RuntimeClass& cls) const {
  return className() == cls.name();
}

std::shared_ptr<RuntimeClass> Runtime::classFromString(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second;
}

void Runtime::registerClass(std::shared_ptr<RuntimeClass> cls) {
  if (!cls) return;
  // Read before locking, so the class's own name() never runs under the mutex; a class already
  // registered under that name is replaced.
  std::string name = cls->name();
  std::lock_guard lock(mutex_);
  classes_[std::move(name)] = std::move(cls);
}

void Runtime::unregisterClass(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto it = classes_.find(name); it != classes_.end()) classes_.erase(it);
}

void Runtime::removeAll() {
  std::lock_guard lock(mutex_);
  classes_.clear();
}

}  // namespace platform
