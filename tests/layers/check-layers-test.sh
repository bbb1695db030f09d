#!/usr/bin/env bash
# check-layers-test.sh CHECK SCRATCH: for each forbidden arrow, a tree with one such include
# must fail the check and have its line printed; the same tree without it must pass.
set -euo pipefail
check="$1"
scratch="$2"
failures=0

# case FILE INCLUDE: FILE (under a minimal tree) includes INCLUDE, which must be refused.
refused() {
  local file="$1" include="$2" out
  rm -rf "$scratch" && mkdir -p "$scratch/$(dirname "$file")"
  printf '#pragma once\n#include "%s"\n' "$include" >"$scratch/$file"
  if out="$("$check" "$scratch" 2>&1)"; then
    echo "FAIL: $file including $include passed the check"
    failures=$((failures + 1))
  elif ! grep -qF "$file:2:#include \"$include\"" <<<"$out"; then
    echo "FAIL: the offending line of $file is not printed:"
    echo "$out"
    failures=$((failures + 1))
  fi
  # Without the include the same tree passes.
  printf '#pragma once\n' >"$scratch/$file"
  if ! out="$("$check" "$scratch" 2>&1)"; then
    echo "FAIL: $file without the include still fails: $out"
    failures=$((failures + 1))
  fi
}

refused keyboard/bridge/Part.cpp platform/sim/SimulatedDevice.h
refused keyboard/capi/Api.cpp nkb/nkb_sim.h
refused keyboard/views/View.h platform/web/DomPeer.h
refused keyboard/validation/Rule.cpp platform/TextInput.h
refused keyboard/config/Config.h platform/Environment.h
refused keyboard/events/Event.h platform/MainQueue.h
refused keyboard/validation/Rule.h keyboard/util/NKBUtil.h
refused keyboard/engine/Callback.cpp keyboard/bridge/NKBNativeKeyboard.h
refused platform/TextInput.cpp keyboard/bridge/NKBNativeKeyboard.h
refused platform/Environment.cpp platform/sim/SimulatedDevice.h
refused platform/sim/Device.cpp keyboard/bridge/NKBNativeKeyboard.h
refused platform/web/Device.cpp keyboard/bridge/KeyboardTraits.h
refused platform/wayland/Device.cpp keyboard/bridge/KeyboardTraits.h
refused platform/Environment.cpp platform/wayland/WaylandDevice.h
refused platform/TextInput.h platform/fontconfig/FontconfigEmojiCoverage.h
refused keyboard/capi/Api.cpp nkb/nkb_wayland.h
refused demo/engine/Engine.cpp nkb/nkb_wayland.h
refused demo/engine/Engine.cpp nkb/nkb_sim.h
refused demo/engine/Engine.h platform/web/WebDevice.h
refused demo/engine/Engine.cpp keyboard/text/CodeUnits.h
refused unicode-tables/WhiteSpace.cpp platform/TextInput.h
refused unicode-tables/WhiteSpace.cpp keyboard/text/Utf.h

# Arrows that are allowed.
rm -rf "$scratch" && mkdir -p "$scratch/keyboard/bridge" "$scratch/platform/sim/capi"
printf '#include "platform/TextInput.h"\n#include "keyboard/views/NKBInputView.h"\n' \
  >"$scratch/keyboard/bridge/Part.cpp"
printf '#include "platform/Environment.h"\n#include "keyboard/capi/DeviceHooks.h"\n' \
  >"$scratch/platform/sim/capi/Api.cpp"
mkdir -p "$scratch/demo/engine"
printf '#include "nkb/nkb.h"\n#include "demo/engine/Fields.h"\n' >"$scratch/demo/engine/Engine.cpp"
if ! out="$("$check" "$scratch" 2>&1)"; then
  echo "FAIL: allowed includes refused: $out"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "every forbidden arrow is caught and printed"
