// Keys of the seat's keyboard as the field's Return, delete and typed text, and the on-screen
// keyboard's keymap told apart from a hardware keyboard's.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>

#include "platform/wayland/KeyDecoding.h"

namespace {

using platform::wayland::decodeKey;
using platform::wayland::isOnScreenKeyboardKeymap;
using platform::wayland::KeyPress;

// evdev codes
constexpr std::uint32_t kEnter = 28, kKeypadEnter = 96, kBackspace = 14, kA = 30, kTab = 15,
                        kLeftShift = 42, kLeftCtrl = 29;

class KeyDecodingTest : public ::testing::Test {
 protected:
  // Each test gets a fresh state with no key held, compiled from a fixed US layout so that the
  // expected letters don't depend on the machine's own settings.
  void SetUp() override {
    context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    keymap.reset(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    // A fatal failure here leaves SetUp before the state is made from a null keymap, and
    // googletest then skips the test body.
    ASSERT_TRUE(keymap) << "the xkb data (xkb-data) is needed";
    state.reset(xkb_state_new(keymap.get()));
  }
  // XKB keycodes are evdev codes plus 8, so left Shift, 42, is pressed as 50. decodeKey is given
  // the evdev code without the offset. Nothing releases a key, so held modifiers add up within a
  // test.
  void hold(std::uint32_t key) { xkb_state_update_key(state.get(), key + 8, XKB_KEY_DOWN); }

  // One deleter serves all three handles, the overload being picked by pointer type.
  struct Free {
    void operator()(xkb_context* p) const { xkb_context_unref(p); }
    void operator()(xkb_keymap* p) const { xkb_keymap_unref(p); }
    void operator()(xkb_state* p) const { xkb_state_unref(p); }
  };
  std::unique_ptr<xkb_context, Free> context;
  std::unique_ptr<xkb_keymap, Free> keymap;
  std::unique_ptr<xkb_state, Free> state;
};

TEST_F(KeyDecodingTest, ReturnDeleteAndText) {
  EXPECT_EQ(decodeKey(state.get(), kEnter), (KeyPress{KeyPress::Kind::Return, {}}));
  EXPECT_EQ(decodeKey(state.get(), kKeypadEnter), (KeyPress{KeyPress::Kind::Return, {}}));
  EXPECT_EQ(decodeKey(state.get(), kBackspace), (KeyPress{KeyPress::Kind::Delete, {}}));
  EXPECT_EQ(decodeKey(state.get(), kA), (KeyPress{KeyPress::Kind::Text, "a"}));
  EXPECT_EQ(decodeKey(state.get(), kTab), KeyPress{}) << "a control character types nothing";
  EXPECT_EQ(decodeKey(nullptr, kA), KeyPress{});
}

TEST_F(KeyDecodingTest, ModifiersFollowTheState) {
  hold(kLeftShift);
  EXPECT_EQ(decodeKey(state.get(), kA), (KeyPress{KeyPress::Kind::Text, "A"}));
  // Shift is still down, so this checks Ctrl and Shift together.
  hold(kLeftCtrl);
  EXPECT_EQ(decodeKey(state.get(), kA), KeyPress{}) << "a shortcut types nothing";
  // Delete survives the Ctrl that silences letters.
  EXPECT_EQ(decodeKey(state.get(), kBackspace), (KeyPress{KeyPress::Kind::Delete, {}}));
}

TEST_F(KeyDecodingTest, OnlyTheOnScreenKeyboardsOwnKeymapIsItsOwn) {
  // The string belongs to the caller and comes from malloc, so it is copied and then released with
  // free.
  char* text = xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
  const std::string hardware = text;
  free(text);
  EXPECT_FALSE(isOnScreenKeyboardKeymap(hardware));
  // Cut off after a few lines, this would not compile as a keymap; recognition must work on the
  // text alone.
  EXPECT_TRUE(isOnScreenKeyboardKeymap(
      "xkb_keymap {\n    xkb_keycodes \"squeekboard\" {\n        minimum = 8;\n"));
  EXPECT_FALSE(
      isOnScreenKeyboardKeymap("xkb_keymap { xkb_keycodes \"evdev\" { }; "
                               "xkb_symbols \"squeekboard\" { }; };"))
      << "only the keycodes section's name counts";
  EXPECT_FALSE(isOnScreenKeyboardKeymap(""));
}

}  // namespace
