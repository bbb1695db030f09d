#pragma once

namespace nkb::demo {

// The interactive playground: the demo form on a simulated phone, drawn in the terminal with
// ncurses. Keys go through the simulated soft keyboard into the bridge's hidden inputs and come
// back through the callbacks. The device's clock follows real time. Answers 0 when the user
// quits, 1 when standard input or output is not a terminal.
int runPlayground();

}  // namespace nkb::demo
