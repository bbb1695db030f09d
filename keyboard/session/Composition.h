#pragma once

#include <cstdint>

namespace nkb {

// An input method's composition under way, as last relayed: its marked range and the text's
// length then, which place the committed text once the marked range is gone. The toolkit keeps
// the marked text itself; this is the session's one record of it.
struct Composition {
  std::int64_t start = 0;
  std::int64_t length = 0;
  std::int64_t textLength = 0;

  struct Committed {
    std::int64_t location = 0;
    std::int64_t length = 0;
  };
  // The committed text in a text now `textLengthNow` units long: the marked range, shrunk by
  // whatever the last change removed (an empty marked text removes it all).
  Committed committedIn(std::int64_t textLengthNow) const;
};

}  // namespace nkb
