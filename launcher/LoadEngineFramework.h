#pragma once

#include <memory>

#include "launcher/EngineFramework.h"

// Loads the engine framework from the main bundle and returns its instance, handed the
// executable's header if the engine is not set up yet. Null when the framework is missing, does
// not load or has no principal class or instance; nothing is reported in that case.
std::shared_ptr<nkb::EngineFramework> loadEngineFramework();
