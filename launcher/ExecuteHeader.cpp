#include "launcher/ExecuteHeader.h"

// The linker defines this at the first byte of the image's first loaded segment, which is the
// ELF header; hidden, so that it always names this image's header.
extern "C" const nkb::ExecuteHeader __ehdr_start __attribute__((visibility("hidden")));

namespace nkb {

const ExecuteHeader* executeHeader() {
  return &__ehdr_start;
}

}  // namespace nkb
