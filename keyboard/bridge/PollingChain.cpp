#include "keyboard/bridge/PollingChain.h"

#include "keyboard/util/NKBUtil.h"

void PollingChain::enable() {
  if (enabled_) return;
  enabled_ = true;
  if (cancelWhenDone_) {
    // The chain is still running toward a stop: let it go on instead of starting a second one.
    cancelWhenDone_ = false;
    return;
  }
  schedule(0);
}

void PollingChain::disable() {
  if (!enabled_) return;
  enabled_ = false;
  cancelWhenDone_ = true;
}

void PollingChain::schedule(float delaySeconds) {
  // The chain is part of its owner: a step touches it only while it holds the owner.
  NKBUtil::runOnMainThread(
      [this, owner = owner_] {
        const auto held = owner.lock();
        if (held) step();
      },
      delaySeconds);
}

void PollingChain::step() {
  if (stopped_) return;
  const bool atRest = pass_();
  if (cancelWhenDone_ && atRest) {
    cancelWhenDone_ = false;
    return;
  }
  schedule(periodSeconds_);
}
