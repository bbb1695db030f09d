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
refused capi/core/Api.cpp nkb/nkb_sim.h
refused keyboard/views/View.h platform/web/DomPeer.h
refused keyboard/validation/Rule.cpp platform/TextInput.h
refused keyboard/config/Config.h platform/Environment.h
refused keyboard/events/Event.h platform/MainQueue.h
refused keyboard/json/JsonText.cpp platform/BuiltInJsonReader.h
refused keyboard/config/Config.cpp platform/json/NlohmannJsonReader.h
refused keyboard/validation/Rule.h platform/JsonReader.hpp
refused keyboard/json/JsonText.h platform/JsonReader.h
refused keyboard/validation/Rule.h keyboard/util/NKBUtil.h
refused keyboard/engine/Callback.cpp keyboard/bridge/NKBNativeKeyboard.h
refused platform/TextInput.cpp keyboard/bridge/NKBNativeKeyboard.h
refused platform/Environment.cpp platform/sim/SimulatedDevice.h
refused platform/sim/Device.cpp keyboard/bridge/NKBNativeKeyboard.h
refused platform/web/Device.cpp keyboard/bridge/KeyboardTraits.h
refused platform/wayland/Device.cpp keyboard/bridge/KeyboardTraits.h
refused platform/Environment.cpp platform/wayland/WaylandDevice.h
refused platform/TextInput.h platform/fontconfig/FontconfigEmojiCoverage.h
refused capi/core/Api.cpp nkb/nkb_wayland.h
refused demo/engine/Engine.cpp nkb/nkb_wayland.h
refused demo/engine/Engine.cpp nkb/nkb_sim.h
refused demo/engine/Engine.h platform/web/WebDevice.h
refused demo/engine/Engine.cpp keyboard/text/CodeUnits.h
refused unicode-tables/WhiteSpaceTable.cpp platform/WhiteSpace.h
refused platform/sim/Device.cpp keyboard/text/Utf.h
refused platform/web/Device.cpp capi/core/DeviceHooks.h
refused capi/sim/Api.cpp keyboard/engine/UnityStringExchange.h
refused capi/wayland/Api.cpp capi/core/CurrentBridge.h
refused capi/core/Api.cpp platform/sim/SimulatedDevice.h
refused capi/core/Api.cpp capi/sim/DeviceSnapshot.h
refused keyboard/bridge/Part.cpp capi/core/DeviceHooks.h
refused platform/TextInput.cpp capi/core/AbiGuard.h
refused unicode-tables/CharacterClassTable.h keyboard/validation/CharacterClasses.h
refused unicode-tables/WhiteSpace.cpp platform/TextInput.h
refused unicode-tables/WhiteSpace.cpp keyboard/text/Utf.h
refused keyboard/session/Session.cpp platform/TextInput.h
refused keyboard/session/Session.h keyboard/bridge/TextRelay.h
refused keyboard/session/Session.h keyboard/views/NKBInputView.h
refused keyboard/session/Session.cpp keyboard/util/NKBUtil.h
refused keyboard/session/Session.cpp nkb/nkb_sim.h

# Arrows that are allowed.
rm -rf "$scratch" && mkdir -p "$scratch/keyboard/bridge" "$scratch/capi/sim"
printf '#include "platform/TextInput.h"\n#include "keyboard/views/NKBInputView.h"\n' \
  >"$scratch/keyboard/bridge/Part.cpp"
printf '#include "platform/sim/SimulatedDevice.h"\n#include "capi/core/%s.h"\n' \
  DeviceHooks AbiGuard AbiText >"$scratch/capi/sim/Api.cpp"
mkdir -p "$scratch/demo/engine" "$scratch/keyboard/session"
printf '#include "keyboard/session/%s.h"\n' KeyboardState >"$scratch/keyboard/session/Session.h"
printf '#include "keyboard/%s.h"\n' text/CodeUnits validation/NKBTextValidator config/Config \
  events/NKBIUnityEvent >>"$scratch/keyboard/session/Session.h"
printf '#include "nkb/nkb.h"\n#include <vector>\n' >>"$scratch/keyboard/session/Session.h"
printf '#include "nkb/nkb.h"\n#include "demo/engine/Fields.h"\n' >"$scratch/demo/engine/Engine.cpp"
mkdir -p "$scratch/keyboard/json" "$scratch/keyboard/config"
printf '#include "base/JsonReader.h"\n' >"$scratch/keyboard/json/JsonText.h"
printf '#include "base/JsonReader.h"\n' >"$scratch/keyboard/config/Config.cpp"
if ! out="$("$check" "$scratch" 2>&1)"; then
  echo "FAIL: allowed includes refused: $out"
  failures=$((failures + 1))
fi

# circle_or_slice WHAT EXPECTED: the tree that the caller wrote must fail the check, with each
# EXPECTED text printed.
circle_or_slice() {
  local what="$1" out expected
  shift
  if out="$("$check" "$scratch" 2>&1)"; then
    echo "FAIL: $what passed the check"
    failures=$((failures + 1))
    return
  fi
  for expected in "$@"; do
    if ! grep -qF "$expected" <<<"$out"; then
      echo "FAIL: $what: \"$expected\" is not printed:"
      echo "$out"
      failures=$((failures + 1))
    fi
  done
}

# Three headers that include each other in a circle.
rm -rf "$scratch" && mkdir -p "$scratch/platform"
printf '#pragma once\n#include "platform/%s.h"\n' B >"$scratch/platform/A.h"
printf '#pragma once\n#include "platform/%s.h"\n' C >"$scratch/platform/B.h"
printf '#pragma once\n#include "platform/%s.h"\n' A >"$scratch/platform/C.h"
circle_or_slice "an include circle" "platform/A.h: in an include circle" \
  "platform/B.h: in an include circle" "platform/C.h: in an include circle"
printf '#pragma once\n' >"$scratch/platform/C.h"
if ! out="$("$check" "$scratch" 2>&1)"; then
  echo "FAIL: a chain without its circle still fails: $out"
  failures=$((failures + 1))
fi

# Two components whose headers include nothing of each other, but whose sources include the other's
# header: no file circle, yet neither component stands without the other.
rm -rf "$scratch" && mkdir -p "$scratch/platform"
printf '#pragma once\nclass A {};\n' >"$scratch/platform/A.h"
printf '#pragma once\nclass B {};\n' >"$scratch/platform/B.h"
printf '#include "platform/A.h"\n#include "platform/B.h"\n' >"$scratch/platform/A.cpp"
printf '#include "platform/B.h"\n#include "platform/A.h"\n' >"$scratch/platform/B.cpp"
circle_or_slice "a component circle" "platform/A: in a circle of components" \
  "platform/B: in a circle of components"
printf '#include "platform/B.h"\n' >"$scratch/platform/B.cpp"
if ! out="$("$check" "$scratch" 2>&1)"; then
  echo "FAIL: components that include each other one way still fail: $out"
  failures=$((failures + 1))
fi

# A source file with no header of its own defining members of another file's class.
mkdir -p "$scratch/platform/sim"
printf '#pragma once\nnamespace platform {\nclass Device final : public Base {\n public:\n  void a();\n  void b();\n};\n}\n' \
  >"$scratch/platform/sim/Device.h"
printf '#include "platform/sim/Device.h"\nnamespace platform {\nvoid Device::a() {}\n}\n' \
  >"$scratch/platform/sim/Device.cpp"
printf '#include "platform/sim/Device.h"\nnamespace platform {\n\nvoid Device::b() {}\n}\n' \
  >"$scratch/platform/sim/Actions.cpp"
circle_or_slice "a slice" \
  "platform/sim/Actions.cpp:4: defines members of Device, declared in platform/sim/Device.h"
rm "$scratch/platform/sim/Actions.cpp"
if ! out="$("$check" "$scratch" 2>&1)"; then
  echo "FAIL: a class defined in its own file still fails: $out"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "every forbidden arrow, include circle, component circle and slice is caught and printed"
