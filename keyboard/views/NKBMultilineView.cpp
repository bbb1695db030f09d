#include "keyboard/views/NKBMultilineView.h"

NKBMultilineView::NKBMultilineView(platform::Rect frame) : InputViewOperations(frame) {}

NKBMultilineView::NKBMultilineView(const platform::Coder& coder) : InputViewOperations(coder) {}

// Hidden view: nothing to draw, and the text view's own drawing must not run either.
void NKBMultilineView::drawRect(platform::Rect) {}

void NKBMultilineView::deleteBackward() {
  TextView::deleteBackward();
  if (myDelegate_) myDelegate_->textFieldDidDelete();
}

// Touches are swallowed: a stray tap must not move the caret or the focus behind the bridge.
void NKBMultilineView::touchesBegan(const std::vector<platform::Touch>&, const platform::Event*) {}
void NKBMultilineView::touchesMoved(const std::vector<platform::Touch>&, const platform::Event*) {}
void NKBMultilineView::touchesEnded(const std::vector<platform::Touch>&, const platform::Event*) {}
