#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Mutex.h"

namespace platform {

// Raised when an object or class is sent a message that it does not understand.
class UnrecognizedSelectorException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RuntimeClass;

// An object of the name-based runtime: asked by selector name.
class RuntimeObject {
 public:
  virtual ~RuntimeObject() = default;
  // The name of the object's class, for the is-kind-of test.
  virtual std::string className() const = 0;
  bool isKindOfClass(const RuntimeClass& cls) const;
  virtual bool respondsToSelector(std::string_view selector) const = 0;
  // Calls a method that takes nothing and answers a boolean. Throws
  // UnrecognizedSelectorException for a method the object lacks.
  virtual bool performBoolSelector(std::string_view selector) = 0;
};

// A class object of the name-based runtime.
class RuntimeClass {
 public:
  virtual ~RuntimeClass() = default;
  virtual std::string name() const = 0;
  virtual bool respondsToSelector(std::string_view selector) const = 0;
  // Calls a class method that answers an object (such as a shared instance), which may be
  // null. Throws UnrecognizedSelectorException for a method the class lacks.
  virtual std::shared_ptr<RuntimeObject> performObjectSelector(std::string_view selector) = 0;
};

// Classes looked up by name at run time, for facilities that the system offers without a
// declared interface. Any thread.
class Runtime {
 public:
  // The class registered under `name`, or null.
  std::shared_ptr<RuntimeClass> classFromString(std::string_view name) const;
  void registerClass(std::shared_ptr<RuntimeClass> cls);
  void unregisterClass(std::string_view name);
  void removeAll();

 private:
  mutable nkb::Mutex mutex_;
  std::map<std::string, std::shared_ptr<RuntimeClass>, std::less<>> classes_;
};

}  // namespace platform
