#include "keyboard/bridge/PollingChain.h"

#include "keyboard/bridge/NKBNativeKeyboard.h"
#include "keyboard/util/NKBUtil.h"

void PollingChain::enable() {
  if (enabled_) return;
  enabled_ = true;
  if (cancelWhenDone_) {
    // The chain is still running toward a stop: let it go on instead of starting a second one.
    cancelWhenDone_ = false;
    return;
  }
  schedule(bridge_.weak_from_this(), 0);
}

void PollingChain::disable() {
  if (!enabled_) return;
  enabled_ = false;
  cancelWhenDone_ = true;
}

void PollingChain::schedule(std::weak_ptr<NKBNativeKeyboard> bridge, float delaySeconds) {
  // The chain is part of the bridge: a step touches it only while it holds the bridge.
  NKBUtil::runOnMainThread([this, bridge = std::move(bridge)] { step(bridge); }, delaySeconds);
}

void PollingChain::step(const std::weak_ptr<NKBNativeKeyboard>& bridge) {
  const auto self = bridge.lock();
  if (!self || self != NKBNativeKeyboard::getInstance()) return;
  const bool atRest = pass_(*self);
  if (cancelWhenDone_ && atRest) {
    cancelWhenDone_ = false;
    return;
  }
  schedule(bridge, periodSeconds_);
}
