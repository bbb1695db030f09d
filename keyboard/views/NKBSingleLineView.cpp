#include "keyboard/views/NKBSingleLineView.h"

NKBSingleLineView::NKBSingleLineView(platform::Rect frame) : InputViewOperations(frame) {}

NKBSingleLineView::NKBSingleLineView(const platform::Coder& coder) : InputViewOperations(coder) {}

// Hidden view: nothing to draw, and the text field's own drawing must not run either.
void NKBSingleLineView::drawRect(platform::Rect) {}

void NKBSingleLineView::deleteBackward() {
  TextField::deleteBackward();
  if (myDelegate_) myDelegate_->textFieldDidDelete();
}

// Touches are swallowed: a stray tap must not move the caret or the focus behind the bridge.
void NKBSingleLineView::touchesBegan(const std::vector<platform::Touch>&, const platform::Event*) {}
void NKBSingleLineView::touchesMoved(const std::vector<platform::Touch>&, const platform::Event*) {}
void NKBSingleLineView::touchesEnded(const std::vector<platform::Touch>&, const platform::Event*) {}
