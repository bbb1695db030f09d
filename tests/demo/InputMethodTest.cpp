#include "demo/InputMethod.h"

#include <gtest/gtest.h>

#include "demo/TerminalText.h"
#include "demo/engine/DemoEngine.h"
#include "nkb/nkb_sim.h"

namespace nkb::demo {
namespace {

// The terminal playground's input method on the simulated phone, key by key into the notes
// field (sentences, so the first letter is capitalised), with the engine reading the text from
// the callbacks. A key the input method leaves is typed, as the playground types it.
class DemoInputMethod : public testing::Test {
 protected:
  void SetUp() override {
    nkb_sim_reset(nullptr);
    engine_.start();
    engine_.focus(notes_);
    nkb_sim_advance(1);
    inputMethod_.toggle();
  }

  void press(const std::string& keys) {
    for (const auto& point : codePoints(keys)) {
      const char32_t key = point == "\x1b" ? 27
                           : static_cast<unsigned char>(point[0]) < 0x80
                               ? static_cast<char32_t>(point[0])
                               : 0x3042;  // any other: あ
      if (inputMethod_.key(key) != InputMethod::Outcome::NotMine) {
      } else if (key == '\n') {
        nkb_sim_pressReturn();
      } else {
        nkb_sim_type(point.c_str());
      }
      nkb_sim_advance(0.05);
    }
  }

  std::string notes() const { return engine_.field(notes_).text; }

  DemoEngine engine_{nullptr, nkb_sim_uptime};
  InputMethod inputMethod_;
  const std::size_t notes_ = 8;
};

TEST_F(DemoInputMethod, KeysComposeAndCommitAsAPhonesInputMethodDoes) {
  ASSERT_EQ(engine_.fields()[notes_].name, "notes");
  struct Case {
    const char* keys;
    const char* text;
  } cases[] = {
      // Space takes the candidate and types a space; Enter takes it alone.
      {"hello world\n", "Hello world"},
      {"hi  there\n", "Hi  there"},
      {"end ", "End "},
      // Backspace erases the marked text first; Esc drops it.
      {"abc\x7f\x7f"
       "d\n",
       "Ad"},
      {"ab\x1b"
       "c\n",
       "C"},
  };
  for (const auto& c : cases) {
    // The game empties the field, and the bridge has settled that before the keys come.
    engine_.setText(notes_, "");
    nkb_sim_advance(1);
    press(c.keys);
    EXPECT_EQ(notes(), c.text) << c.keys;
    EXPECT_FALSE(inputMethod_.composing()) << c.keys;
  }
}

TEST_F(DemoInputMethod, WithNoFocusedInputAKeySaysSoAndComposesNothing) {
  engine_.blur();
  nkb_sim_advance(1);
  EXPECT_EQ(inputMethod_.key('a'), InputMethod::Outcome::NoFocusedInput);
  EXPECT_FALSE(inputMethod_.composing());
  inputMethod_.toggle();
  EXPECT_EQ(inputMethod_.key('a'), InputMethod::Outcome::NotMine);
}

}  // namespace
}  // namespace nkb::demo
