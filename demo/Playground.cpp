/*
 * Runs a frame loop that reads a key, applies it to the simulated phone and redraws the terminal.
 * Character and erase keys go to the input method first and, if it declines them, on to the
 * nkb_sim functions, while Tab and Shift-Tab move the engine's focus directly. The engine's
 * callback records come back as lines in recent_, and a JSON snapshot taken once a frame gives the
 * drawing code the device's state. The form is drawn from the engine and the status panel from
 * both. A CursesSession must exist before the loop starts, since both input and drawing need
 * curses.
 */
#include "demo/Playground.h"

#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

#include "demo/InputMethod.h"
#include "demo/PhoneLayout.h"
#include "demo/TerminalText.h"
#include "demo/engine/CallbackLine.h"
#include "demo/engine/DemoEngine.h"
#include "nkb/nkb.h"
#include "nkb/nkb_sim.h"

namespace nkb::demo {
namespace {

// The longest wait for a key, so the clock, the log and the screen move on even when nothing is
// typed.
constexpr int kFrameMillis = 30;
constexpr std::size_t kRecentLines = 64;
constexpr int kLabelWidth = 17;
constexpr const char* kCredentialDomain = "example.com";
// What the simulated autofill suggests for the user name and password fields.
constexpr const char* kSuggestedUser = "player1";
constexpr const char* kSuggestedPassword = "s3cret-pass";

// Keeps the low five bits, which is how a terminal encodes Ctrl with a letter: 'c' (0x63) gives 3
// and 'q' (0x71) gives 17.
constexpr int ctrl(char key) {
  return key & 0x1f;
}

// Takes ownership of `text` and frees it once parsed. A null pointer gives a JSON null and
// malformed text a discarded value; neither is an object, so callers test is_object() instead of
// catching exceptions.
nlohmann::json takeJson(char* text) {
  if (text == nullptr) return nullptr;
  auto json = nlohmann::json::parse(text, nullptr, false);
  nkb_freeString(text);
  return json;
}

// Text that the interface left out (a null) reads as a default.
template <class T>
T valueOr(const nlohmann::json& json, const char* key, T fallback) {
  if (!json.is_object()) return fallback;
  const auto found = json.find(key);
  if (found == json.end() || found->is_null()) return fallback;
  // A value of the wrong type makes get() throw; the fallback then keeps a frame from failing over
  // one field.
  try {
    return found->get<T>();
  } catch (const nlohmann::json::exception&) {
    return fallback;
  }
}

// Writes `text` at (row, column), cut to `width` cells (a code point counts as one cell).
void put(int row, int column, const std::string& text, int width) {
  if (width <= 0) return;
  int used = 0;
  move(row, column);
  for (const auto& point : codePoints(text)) {
    if (used++ >= width) break;
    // A real newline would make curses clear the rest of the row and move down, so a visible sign
    // stands in for it.
    addstr(point == "\n" ? "↵" : point.c_str());
  }
}

// Holds the state of one session. The engine's callback writes to recent_, which is declared after
// engine_ and so is built later; the engine is started in run(), when every member exists.
class Playground {
 public:
  Playground()
      : engine_([this](const nlohmann::ordered_json& record) { remember(callbackLine(record)); },
                nkb_sim_uptime) {}

  int run() {
    // The device is reset before the engine starts on it, so the session begins from the default
    // profile.
    nkb_sim_reset(nullptr);
    engine_.start();
    engine_.useExtendedCallbacks();
    remember("Tab focuses the first field.");
    auto last = std::chrono::steady_clock::now();
    for (;;) {
      wint_t key = 0;
      const int result = get_wch(&key);
      // ERR only means that the wait ran out without a key; the rest of the frame still runs.
      if (result != ERR && !handle(result, key)) return 0;
      // The simulated device keeps a manual clock; move it on by the real time that passed.
      const auto now = std::chrono::steady_clock::now();
      nkb_sim_advance(std::chrono::duration<double>(now - last).count());
      last = now;
      collectLog();
      // Taken after the key and the clock step, so the frame shows their effects. A key handler
      // still sees the previous frame's snapshot, and on the first frame a null one.
      snapshot_ = takeJson(nkb_sim_snapshot());
      // Goes between the snapshot, which it reads, and the drawing, which shows whether a
      // composition is under way.
      forgetEndedComposition();
      draw();
    }
  }

 private:
  // False when the user quits.
  bool handle(int result, wint_t key) {
    // The input method sees the keys first; Backspace and Delete reach it as Backspace.
    const bool erasing = result == KEY_CODE_YES && (key == KEY_BACKSPACE || key == KEY_DC);
    // Curses reports function keys as numbers that could be mistaken for code points, so of these
    // only the erase keys are passed on, as 127.
    if (result != KEY_CODE_YES || erasing) {
      switch (inputMethod_.key(erasing ? 127 : static_cast<char32_t>(key))) {
        case InputMethod::Outcome::Used:
          return true;
        case InputMethod::Outcome::NoFocusedInput:
          userAction(false);
          return true;
        case InputMethod::Outcome::NotMine:
          break;
      }
    }
    if (result == KEY_CODE_YES) return handleFunctionKey(static_cast<int>(key));
    switch (key) {
      case '\t':
        engine_.focusNext();
        return true;
      case '\n':
      case '\r':
        userAction(nkb_sim_pressReturn());
        return true;
      case 27:  // Esc: the keyboard's dismiss key
        userAction(nkb_sim_dismissKeyboard());
        return true;
      case 127:
      case '\b':
        userAction(nkb_sim_pressDelete());
        return true;
      case ctrl('c'):
      case ctrl('q'):
        return false;
      default:
        // Control characters not handled above are dropped here instead of being typed into the
        // input.
        if (key >= 0x20) userAction(nkb_sim_type(utf8Of(static_cast<char32_t>(key)).c_str()));
        return true;
    }
  }

  bool handleFunctionKey(int key) {
    if (key == KEY_BTAB) {
      engine_.focusPrevious();
    } else if (key == KEY_ENTER) {
      userAction(nkb_sim_pressReturn());
    } else if (key == KEY_BACKSPACE || key == KEY_DC) {
      userAction(nkb_sim_pressDelete());
    } else if (key == KEY_F(2)) {
      // The state comes from the last snapshot, not from a flag kept here, so F2 flips what the
      // device itself reported.
      const bool attached = valueOr(snapshot_, "hardwareKeyboard", false);
      nkb_sim_setHardwareKeyboard(!attached);
      remember(attached ? "(hardware keyboard detached)" : "(hardware keyboard attached)");
    } else if (key == KEY_F(3)) {
      nkb_saveCredentials(kCredentialDomain);
      remember(std::string("(save credentials for ") + kCredentialDomain + ")");
    } else if (key == KEY_F(4)) {
      nkb_sim_autofill(1, kSuggestedUser);
      nkb_sim_autofill(2, kSuggestedPassword);
      remember("(autofill: user name and password)");
    } else if (key == KEY_F(5)) {
      inputMethod_.toggle();
      remember(inputMethod_.on()
                   ? "(input method on: letters compose; Space commits and types a space, Enter "
                     "commits, Esc cancels)"
                   : "(input method off)");
    } else if (key == KEY_F(10)) {
      return false;
    }
    return true;
  }

  // A composition that the bridge or a focus change ended is over for the input method too.
  void forgetEndedComposition() {
    // A missing view counts as ended too: currentView() then gives an empty object, and the absent
    // markedRange reads as null.
    if (inputMethod_.composing() &&
        currentView().value("markedRange", nlohmann::json()).is_null()) {
      inputMethod_.compositionEnded();
    }
  }

  // Answers an object in every case, empty when there is no view, because value() throws on any
  // other JSON type.
  nlohmann::json currentView() const {
    const auto view =
        snapshot_.is_object() ? snapshot_.value("currentView", nlohmann::json()) : nlohmann::json();
    return view.is_object() ? view : nlohmann::json::object();
  }

  void userAction(bool reachedAnInput) {
    if (!reachedAnInput) remember("(no input has the focus: press Tab)");
  }

  // The newest line is at the back; adding a 65th drops the oldest, which bounds memory in a long
  // session.
  void remember(std::string line) {
    recent_.push_back(std::move(line));
    while (recent_.size() > kRecentLines) recent_.pop_front();
  }

  void collectLog() {
    // A null log gives no iterations, so an empty frame needs no test of its own.
    for (const auto& line : takeJson(nkb_sim_takeLog())) {
      if (line.is_string()) remember("log: " + line.get<std::string>());
    }
  }

  void draw() {
    // This is curses' erase(), which blanks only the buffer; refresh() then sends the cells that
    // changed, so redrawing each frame does not flicker.
    erase();
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    if (rows < 16 || columns < 60) {
      put(0, 0, "Please enlarge the terminal (at least 60 x 16).", columns);
      refresh();
      return;
    }
    // Half the terminal within limits: 60 columns give 34, 80 give 40, and 120 give 48, leaving
    // the rest to the status panel.
    const int phoneWidth = std::clamp(columns / 2, 34, 48);
    attron(A_BOLD);
    put(0, 0, " NKBDemo: native keyboard playground", columns);
    attroff(A_BOLD);
    // Row 0 holds the title and the last two rows the key help. With 24 rows the panels are 21
    // high and fill rows 1 to 21.
    drawPhone(1, 0, rows - 3, phoneWidth);
    drawStatus(1, phoneWidth + 1, rows - 3, columns - phoneWidth - 1);
    attron(A_REVERSE);
    put(rows - 2, 0, " Tab/Shift-Tab field  Enter Return  Backspace delete  Esc dismiss keyboard ",
        columns);
    put(rows - 1, 0,
        " F2 hardware keyboard  F3 save credentials  F4 autofill  F5 input method  F10/Ctrl-Q "
        "quit ",
        columns);
    attroff(A_REVERSE);
    refresh();
  }

  // The phone's screen: the form, and the soft keyboard to scale at the bottom when it is up.
  void drawPhone(int top, int left, int height, int width) {
    const auto& device = snapshot_.is_object() ? snapshot_["device"] : nlohmann::json();
    const double screenHeight = valueOr(device, "screenHeight", 844.0);
    const double nativeScale = valueOr(device, "nativeScale", 3.0);
    const int inner = height - 2;
    // Uses the height the engine was told through its callbacks, not the one in the snapshot, so
    // the picture shows what a game would have to make room for.
    const int keyboard =
        keyboardRows(engine_.keyboardHeightPixels(), nativeScale, screenHeight, inner);

    box(top, left, height, width);
    const std::string name = valueOr(device, "name", std::string("phone"));
    put(top, left + 2, std::string(" ").append(name).append(" "), width - 4);
    // Fields and keyboard share the inner rows: with 19 of them and a keyboard of 8, the fields
    // get 11 and the keyboard starts right below.
    drawFields(top + 1, left + 1, inner - keyboard, width - 2);
    if (keyboard > 0) drawKeyboard(top + 1 + inner - keyboard, left + 1, keyboard, width - 2);
  }

  void drawFields(int top, int left, int height, int width) {
    const auto& fields = engine_.fields();
    const auto focused = engine_.focused();
    const int first = firstVisibleRow(focused ? static_cast<int>(*focused) : -1, height);
    for (int row = 0; row < height && first + row < static_cast<int>(fields.size()); ++row) {
      const auto index = static_cast<std::size_t>(first + row);
      // An empty optional equals no index, so with no focus no row is marked.
      const bool isFocused = focused == index;
      if (isFocused) attron(A_BOLD);
      put(top + row, left, (isFocused ? "> " : "  ") + fields[index].label, kLabelWidth);
      if (isFocused) attroff(A_BOLD);
      drawFieldText(top + row, left + kLabelWidth + 1, width - kLabelWidth - 1, index);
    }
  }

  // The field as the game draws it from what the callbacks told it; the selection of the field
  // being edited is shown in reverse.
  void drawFieldText(int row, int left, int width, std::size_t index) {
    // Cells come from displayText(), but the offsets are converted on state.text. Both must have
    // the same number of code points, or the caret and the underline land on the wrong cells.
    const FieldState& state = engine_.field(index);
    const auto cells = codePoints(engine_.displayText(index));
    const bool editing = engine_.editing() == index;
    const int start = codePointsBefore(state.text, state.selectionStart);
    const int end = std::max(start, codePointsBefore(state.text, state.selectionEnd));
    const int room = width - 2;
    // Scrolls just far enough to keep the selection's end in the last cell: with room 10 and end
    // 12, scroll is 3 and the last cell shows position 12.
    const int scroll = std::max(0, end - room + 1);
    // The input method's provisional text, as the composition updates placed it, is underlined.
    const int markedStart =
        state.compositionStart < 0 ? -1 : codePointsBefore(state.text, state.compositionStart);
    const int markedEnd =
        state.compositionEnd < 0 ? -1 : codePointsBefore(state.text, state.compositionEnd);
    mvaddstr(row, left, "[");
    for (int cell = 0; cell < room; ++cell) {
      const int at = scroll + cell;
      // The test for `start` alone draws a caret one cell wide when the selection is empty.
      const bool selected = editing && (at == start || (at >= start && at < end));
      // With no composition both ends are -1, so the range is empty and nothing is underlined.
      const bool marked = editing && at >= markedStart && at < markedEnd;
      if (selected) attron(A_REVERSE);
      if (marked) attron(A_UNDERLINE);
      // Positions past the text become spaces, which lets a caret after the last character show in
      // reverse.
      const std::string& point = at < static_cast<int>(cells.size()) ? cells[at] : " ";
      addstr(point == "\n" ? "↵" : point.c_str());
      if (marked) attroff(A_UNDERLINE);
      if (selected) attroff(A_REVERSE);
    }
    addstr("]");
  }

  void drawKeyboard(int top, int left, int height, int width) {
    const auto& view = snapshot_.is_object() ? snapshot_["currentView"] : nlohmann::json();
    const std::string label =
        keyboardTypeName(valueOr<std::int64_t>(view, "keyboardType", 0)) + " keyboard, " +
        returnKeyName(valueOr<std::int64_t>(view, "returnKeyType", 0)) + " key";
    attron(A_DIM);
    for (int row = 0; row < height; ++row) {
      move(top + row, left);
      for (int cell = 0; cell < width; ++cell) addstr("░");
    }
    attroff(A_DIM);
    const std::string size =
        std::to_string(engine_.keyboardHeightPixels()) + " px reported to the engine";
    put(top + height / 2, left + 2, label, width - 4);
    if (height > 1) put(top + height / 2 + 1, left + 2, size, width - 4);
  }

  void drawStatus(int top, int left, int height, int width) {
    const bool hardware = valueOr(snapshot_, "hardwareKeyboard", false);
    const bool softShown = valueOr(snapshot_, "softKeyboardShown", false);
    const double softHeight = valueOr(snapshot_, "softKeyboardHeight", 0.0);
    int row = top;
    // Each call moves the captured `row` down by one, so the order of the calls is the order on
    // the screen.
    auto line = [&](const std::string& name, const std::string& value) {
      attron(A_BOLD);
      put(row, left, name, 20);
      attroff(A_BOLD);
      put(row++, left + 20, value, width - 20);
    };
    line("Bridge state", valueOr(snapshot_, "state", std::string("(none)")));
    line("Keyboard height", std::to_string(engine_.keyboardHeightPixels()) + " px");
    line("Soft keyboard", softShown ? "up, " + std::to_string(static_cast<int>(softHeight)) + " pt"
                                    : (hardware ? "not shown (hardware keyboard)" : "down"));
    line("Hardware keyboard", hardware ? "attached (F2 detaches)" : "none (F2 attaches)");
    // What onHardwareKeyboardChanged last told the engine, beside what the device has.
    line("Engine heard", engine_.hardwareKeyboardConnected() ? "hardware keyboard attached"
                                                             : "no hardware keyboard");
    line("Input method", inputMethod_.on()
                             ? (inputMethod_.composing()
                                    ? "composing \"" + inputMethod_.composition() + "\" (F5 off)"
                                    : "on (F5 turns it off)")
                             : "off (F5 turns it on)");
    const auto focused = engine_.focused();
    line("Focused field", focused ? engine_.fields()[*focused].label : "(none: press Tab)");
    if (focused) {
      for (const auto& part :
           wrapCells(engine_.fields()[*focused].configuration.dump(), width - 2)) {
        put(row++, left + 2, part, width - 2);
      }
    }
    ++row;
    attron(A_BOLD);
    put(row++, left, "Last callbacks (newest last)", width);
    attroff(A_BOLD);
    // The newest lines that fit, each wrapped (its continuation indented), the newest at the end.
    std::deque<std::string> shown;
    // Rows left in the panel: with top 1, height 21 and row 14 there are 8, rows 14 to 21.
    const int room = top + height - row;
    for (auto entry = recent_.rbegin(); entry != recent_.rend(); ++entry) {
      auto parts = wrapCells(*entry, width - 2);
      // An entry that does not fit whole ends the search, so no callback is shown in part and no
      // older one appears out of sequence.
      if (static_cast<int>(shown.size() + parts.size()) > room) break;
      for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        // Parts are walked backwards and pushed to the front, which restores their order; rend() -
        // 1 is the entry's first part and stays unindented.
        shown.push_front((part == parts.rend() - 1 ? "" : "  ") + *part);
      }
    }
    for (const auto& part : shown) put(row++, left, part, width);
  }

  static void box(int top, int left, int height, int width) {
    mvaddch(top, left, ACS_ULCORNER);
    mvhline(top, left + 1, ACS_HLINE, width - 2);
    mvaddch(top, left + width - 1, ACS_URCORNER);
    mvvline(top + 1, left, ACS_VLINE, height - 2);
    mvvline(top + 1, left + width - 1, ACS_VLINE, height - 2);
    mvaddch(top + height - 1, left, ACS_LLCORNER);
    mvhline(top + height - 1, left + 1, ACS_HLINE, width - 2);
    mvaddch(top + height - 1, left + width - 1, ACS_LRCORNER);
  }

  DemoEngine engine_;
  InputMethod inputMethod_;
  std::deque<std::string> recent_;
  // The device's state as of the last frame; null until the first one is taken.
  nlohmann::json snapshot_;
};

// Puts the terminal back however the playground ends.
struct CursesSession {
  CursesSession() {
    // Must come before initscr(), which relies on the locale to read and draw characters outside
    // ASCII.
    std::setlocale(LC_ALL, "");
    initscr();
    // Raw mode delivers Ctrl-C and Ctrl-Q as keys, not as a signal and flow control, so handle()
    // can quit through the normal path.
    raw();
    noecho();
    keypad(stdscr, TRUE);
    // Esc also begins the sequences of function keys, so curses waits before reporting it alone;
    // 25 ms keeps dismissing the keyboard prompt.
    set_escdelay(25);
    timeout(kFrameMillis);
    curs_set(0);
  }
  ~CursesSession() { endwin(); }
};

}  // namespace

int runPlayground() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs(
        "The playground needs a terminal; to play a session without one, run with "
        "--script FILE.\n",
        stderr);
    return 1;
  }
  // Declared before the playground, so it is destroyed after it and the terminal is restored last.
  CursesSession session;
  Playground playground;
  return playground.run();
}

}  // namespace nkb::demo
