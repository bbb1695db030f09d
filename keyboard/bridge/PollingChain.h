#pragma once

#include <functional>
#include <memory>

// A pass repeated on the main thread every `periodSeconds` while enabled, for as long as its
// owner lives and has not stopped it. Disabling does not cut the chain: the first pass after it
// that leaves the work at rest is the last. Enabling again before then withdraws the stop, so
// there is never a second chain. Main thread only.
class PollingChain {
 public:
  // One pass; answers whether the work is at rest, so that a stop may end the chain there.
  using Pass = std::function<bool()>;

  PollingChain(float periodSeconds, Pass pass)
      : periodSeconds_(periodSeconds), pass_(std::move(pass)) {}
  PollingChain(const PollingChain&) = delete;
  PollingChain& operator=(const PollingChain&) = delete;

  // The object the chain is part of: a step runs only while it lives, and holds it meanwhile.
  void bind(std::weak_ptr<const void> owner) { owner_ = std::move(owner); }
  void enable();
  void disable();
  // Ends the chain for good at its next step: its owner has been replaced.
  void stop() { stopped_ = true; }
  bool enabled() const { return enabled_; }

 private:
  void schedule(float delaySeconds);
  void step();

  const float periodSeconds_;
  const Pass pass_;
  std::weak_ptr<const void> owner_;
  bool enabled_ = false;
  bool cancelWhenDone_ = false;
  bool stopped_ = false;
};
