#include "launcher/LoadEngineFramework.h"

#include <string>

#include "launcher/Bundle.h"
#include "launcher/ExecuteHeader.h"

std::shared_ptr<nkb::EngineFramework> loadEngineFramework() {
  const std::string frameworkPath =
      nkb::Bundle::mainBundle().bundlePath() + "/Frameworks/UnityFramework.framework";
  const std::shared_ptr<nkb::Bundle> bundle = nkb::Bundle::bundleWithPath(frameworkPath);
  if (bundle == nullptr) return nullptr;

  // A failed load needs no check of its own: the principal class is then missing.
  if (!bundle->isLoaded()) bundle->load();

  nkb::EngineFrameworkClass* principalClass = bundle->principalClass();
  if (principalClass == nullptr) return nullptr;
  std::shared_ptr<nkb::EngineFramework> instance = principalClass->getInstance();
  if (instance == nullptr) return nullptr;

  // An engine whose controller already exists has been set up and keeps its header.
  if (instance->appController() == nullptr) instance->setExecuteHeader(nkb::executeHeader());
  return instance;
}
