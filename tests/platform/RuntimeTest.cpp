/*
 * Checks that a runtime finds registered classes by name, that their instances tell their kind,
 * and that classes can be taken out again. The two fakes stand in for a class and its instance: a
 * test gets the class by name, asks it for "shared" and works with the object it returns. Both
 * throw on a selector they don't know.
 */
#include "platform/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class Probe : public platform::RuntimeObject {
 public:
  explicit Probe(std::string cls) : class_(std::move(cls)) {}
  std::string className() const override { return class_; }
  bool respondsToSelector(std::string_view selector) const override { return selector == "on"; }
  bool performBoolSelector(std::string_view selector) override {
    if (selector != "on") throw platform::UnrecognizedSelectorException(std::string(selector));
    return true;
  }

 private:
  std::string class_;
};

class ProbeClass : public platform::RuntimeClass {
 public:
  // The class name and the name its instance reports are given apart, so a test can make them
  // disagree.
  ProbeClass(std::string name, std::string instanceClass)
      : name_(std::move(name)), instance_(std::make_shared<Probe>(std::move(instanceClass))) {}
  std::string name() const override { return name_; }
  bool respondsToSelector(std::string_view selector) const override { return selector == "shared"; }
  std::shared_ptr<platform::RuntimeObject> performObjectSelector(
      std::string_view selector) override {
    if (selector != "shared") throw platform::UnrecognizedSelectorException(std::string(selector));
    // The same object comes back on each call, since it is made once in the constructor.
    return instance_;
  }

 private:
  std::string name_;
  std::shared_ptr<Probe> instance_;
};

TEST(RuntimeTest, LooksClassesUpByNameAndTellsKinds) {
  platform::Runtime runtime;
  // An unknown name gives null, not an exception.
  EXPECT_EQ(runtime.classFromString("Probe"), nullptr);
  runtime.registerClass(std::make_shared<ProbeClass>("Probe", "Probe"));
  runtime.registerClass(std::make_shared<ProbeClass>("Impostor", "Other"));

  auto cls = runtime.classFromString("Probe");
  ASSERT_NE(cls, nullptr);
  auto instance = cls->performObjectSelector("shared");
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->isKindOfClass(*cls));
  // This class hands out an instance that calls itself "Other", so it is not of the kind
  // "Impostor" although it came from there.
  EXPECT_FALSE(runtime.classFromString("Impostor")
                   ->performObjectSelector("shared")
                   ->isKindOfClass(*runtime.classFromString("Impostor")));
  EXPECT_THROW(instance->performBoolSelector("off"), platform::UnrecognizedSelectorException);

  runtime.unregisterClass("Probe");
  EXPECT_EQ(runtime.classFromString("Probe"), nullptr);
  runtime.removeAll();
  EXPECT_EQ(runtime.classFromString("Impostor"), nullptr);
}

}  // namespace
