#pragma once

#include "launcher/EngineFramework.h"

namespace nkb {

// The ELF header of the main image, i.e. of this executable (not of any library).
const ExecuteHeader* executeHeader();

}  // namespace nkb
