#pragma once

#include <memory>

class NKBNativeKeyboard;

// A pass repeated on the main thread every `periodSeconds` while enabled, for as long as its
// bridge is the singleton. Disabling does not cut the chain: the first pass after it that leaves
// the work at rest is the last. Enabling again before then withdraws the stop, so there is never
// a second chain. Main thread only.
class PollingChain {
 public:
  // One pass over the bridge; answers whether the work is at rest, so that a stop may end the
  // chain there.
  using Pass = bool (*)(NKBNativeKeyboard& bridge);

  // The chain belongs to `bridge` (it is one of its members) and runs `pass` on it.
  PollingChain(NKBNativeKeyboard& bridge, float periodSeconds, Pass pass)
      : bridge_(bridge), periodSeconds_(periodSeconds), pass_(pass) {}
  PollingChain(const PollingChain&) = delete;
  PollingChain& operator=(const PollingChain&) = delete;

  void enable();
  void disable();
  bool enabled() const { return enabled_; }

 private:
  void schedule(std::weak_ptr<NKBNativeKeyboard> bridge, float delaySeconds);
  void step(const std::weak_ptr<NKBNativeKeyboard>& bridge);

  NKBNativeKeyboard& bridge_;
  const float periodSeconds_;
  const Pass pass_;
  bool enabled_ = false;
  bool cancelWhenDone_ = false;
};
