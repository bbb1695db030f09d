/*
 * Paints the form from the engine's current state with Cairo and Pango, keeping nothing between
 * calls and changing nothing in the engine. paintForm moves a running y down the window: title,
 * status, one labelled box per field, then the newest callbacks in the space left. It answers the
 * boxes in field order, so a box's index is also its field's index. Selections are in UTF-16 units
 * while Pango wants UTF-8 byte offsets; drawEditing converts between them by way of code points.
 */
#include "demo/wayland/FormPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>

#include "demo/engine/FieldText.h"

namespace nkb::demo {
namespace {

constexpr double kMargin = 16;
constexpr double kLabelHeight = 18;
constexpr double kBoxHeight = 38;
constexpr double kFieldGap = 8;

void setColour(cairo_t* cr, std::uint32_t rgb) {
  // Cairo wants each channel from 0 to 1: 0x2f6fed becomes 47/255, 111/255 and 237/255.
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                       (rgb & 0xff) / 255.0);
}

// One line of text at (x, y), its top left; answers the layout for measuring (owned by caller).
PangoLayout* text(cairo_t* cr, const std::string& utf8, const char* font, double x, double y,
                  std::uint32_t colour) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout, description);
  // The layout has made its own copy of the description, so this one can go at once.
  pango_font_description_free(description);
  // Keeps a text with line breaks, as the notes may have, on one line; otherwise it would run out
  // of its box.
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_text(layout, utf8.c_str(), -1);
  cairo_move_to(cr, x, y);
  setColour(cr, colour);
  pango_cairo_show_layout(cr, layout);
  return layout;
}

// `utf8` laid out in lines no wider than `width`, broken between words where it can be (owned by
// the caller).
PangoLayout* wrappedLine(cairo_t* cr, const std::string& utf8, const char* font, double width) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  // Pango measures in units of 1/1024, so a width of 100 is passed as 102400.
  pango_layout_set_width(layout, pango_units_from_double(width));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_text(layout, utf8.c_str(), -1);
  return layout;
}

void drawText(cairo_t* cr, const std::string& utf8, const char* font, double x, double y,
              std::uint32_t colour) {
  g_object_unref(text(cr, utf8, font, x, y, colour));
}

// The byte index in utf8 of the character that code point `count` starts.
int byteIndexOfCodePoint(const std::string& utf8, std::int32_t count) {
  // Each round steps over one lead byte and the continuation bytes (10xxxxxx) after it. In "a•b" a
  // count of 2 gives 1, then 4, as the bullet takes three bytes. A count past the end gives the
  // text's size.
  std::size_t index = 0;
  for (std::int32_t seen = 0; index < utf8.size() && seen < count; ++seen) {
    ++index;
    while (index < utf8.size() && (static_cast<unsigned char>(utf8[index]) & 0xc0) == 0x80) {
      ++index;
    }
  }
  return static_cast<int>(index);
}

void roundedBox(cairo_t* cr, double x, double y, double width, double height, double radius) {
  // Without a new sub-path, the first arc would be joined by a line to the current point that
  // earlier drawing left. The arcs run clockwise from the top right, and Cairo adds the straight
  // sides between them.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + width - radius, y + radius, radius, -G_PI / 2, 0);
  cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, G_PI / 2);
  cairo_arc(cr, x + radius, y + height - radius, radius, G_PI / 2, G_PI);
  cairo_arc(cr, x + radius, y + radius, radius, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
}

std::string statusLine(const DemoEngine& engine) {
  std::string line = engine.keyboardShown() ? "Keyboard shown" : "Keyboard hidden";
  line += " · height " + std::to_string(engine.keyboardHeightPixels()) + " px";
  line += engine.hardwareKeyboardConnected() ? " · hardware keyboard" : "";
  return line;
}

// The caret (or selection) and the composition's underline inside a field's text layout.
void drawEditing(cairo_t* cr, PangoLayout* layout, const std::string& shown,
                 const FieldState& state, double x, double y) {
  // The offset is counted in the real text but looked up in the shown one. That holds for a secure
  // field too, since it shows one bullet per code point: in "😀a", offset 2 is one code point,
  // which is byte 3 of "••".
  auto position = [&](std::int32_t utf16) {
    PangoRectangle caret;
    pango_layout_index_to_pos(
        layout, byteIndexOfCodePoint(shown, codePointsBefore(state.text, utf16)), &caret);
    return x + pango_units_to_double(caret.x);
  };
  const double start = position(state.selectionStart);
  const double end = position(state.selectionEnd);
  if (end > start) {
    // The text is already drawn, so the highlight is mostly transparent to leave it readable.
    cairo_set_source_rgba(cr, 0.2, 0.45, 0.95, 0.25);
    cairo_rectangle(cr, start, y, end - start, 22);
    cairo_fill(cr);
  } else {
    setColour(cr, 0x2f6fed);
    cairo_rectangle(cr, start, y, 2, 22);
    cairo_fill(cr);
  }
  // A start of -1 means no composition, and an empty range gets no underline.
  if (state.compositionStart >= 0 && state.compositionEnd > state.compositionStart) {
    const double from = position(state.compositionStart);
    const double to = position(state.compositionEnd);
    setColour(cr, 0x333333);
    cairo_rectangle(cr, from, y + 22, to - from, 1.5);
    cairo_fill(cr);
  }
}

}  // namespace

std::vector<FieldBox> paintForm(cairo_t* cr, int width, int height, const DemoEngine& engine,
                                const std::deque<std::string>& recentCallbacks) {
  setColour(cr, 0xf2f2f7);
  cairo_paint(cr);
  drawText(cr, "Keyboard bridge playground (Wayland)", "Sans Bold 15", kMargin, 12, 0x111111);
  drawText(cr, statusLine(engine), "Sans 11", kMargin, 36, 0x555555);

  std::vector<FieldBox> boxes;
  double y = 64;
  // The minimum keeps the boxes drawable in a narrow window: at width 120 the margins would leave
  // 88, so 100 is used.
  const double boxWidth = std::max(100.0, width - 2 * kMargin);
  for (std::size_t i = 0; i < engine.fields().size(); ++i) {
    const DemoField& field = engine.fields()[i];
    const bool focused = engine.focused() == i;
    drawText(cr, field.label, "Sans 10", kMargin, y, 0x666666);
    // Fields repeat every 64 units (18 label, 38 box, 8 gap): the first box starts at 82, the
    // second at 146.
    const FieldBox box{kMargin, y + kLabelHeight, boxWidth, kBoxHeight};
    roundedBox(cr, box.x, box.y, box.width, box.height, 6);
    setColour(cr, 0xffffff);
    // Keeps the path, which the outline below strokes again.
    cairo_fill_preserve(cr);
    setColour(cr, focused ? 0x2f6fed : 0xc7c7cc);
    cairo_set_line_width(cr, focused ? 2 : 1);
    cairo_stroke(cr);

    const std::string shown = engine.displayText(i);
    PangoLayout* layout = text(cr, shown, "Sans 13", box.x + 10, box.y + 8, 0x111111);
    // The blue outline follows the focus at once, but the caret waits until the keyboard has come
    // up for the field.
    if (engine.editing() == i) {
      drawEditing(cr, layout, shown, engine.field(i), box.x + 10, box.y + 8);
    }
    g_object_unref(layout);
    boxes.push_back(box);
    y = box.y + box.height + kFieldGap;
  }

  // The latest callbacks, newest last, each wrapped to the window's width, as many as fit above
  // its bottom.
  y += 8;
  drawText(cr, "Callbacks", "Sans Bold 11", kMargin, y, 0x333333);
  y += 20;
  std::deque<PangoLayout*> shown;
  double room = height - y - kMargin;
  // Goes from the newest line back, so that the oldest are the ones left out; push_front puts them
  // in reading order again.
  for (auto line = recentCallbacks.rbegin(); line != recentCallbacks.rend(); ++line) {
    PangoLayout* layout = wrappedLine(cr, *line, "Monospace 9", boxWidth);
    int lineHeight = 0;
    pango_layout_get_pixel_size(layout, nullptr, &lineHeight);
    if (lineHeight > room) {
      // This layout never reaches the list, so it is released here; those in the list are released
      // once drawn.
      g_object_unref(layout);
      break;
    }
    room -= lineHeight;
    shown.push_front(layout);
  }
  setColour(cr, 0x444444);
  for (PangoLayout* layout : shown) {
    int lineHeight = 0;
    pango_layout_get_pixel_size(layout, nullptr, &lineHeight);
    cairo_move_to(cr, kMargin, y);
    pango_cairo_show_layout(cr, layout);
    y += lineHeight;
    g_object_unref(layout);
  }
  return boxes;
}

}  // namespace nkb::demo
