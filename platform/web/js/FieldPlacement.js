// Where an input's element lies on the page when the engine has named its field's rectangle: over
// the field, so that the browser's composition candidates, autofill and password suggestions and
// a phone's scrolling into view all point at it, yet invisible (transparent text, caret,
// selection and background) and out of reach of taps (the engine's surface keeps them). Without
// a rectangle the element has its default placement.
var NkbWeb = typeof NkbWeb !== 'undefined' ? NkbWeb : {};

NkbWeb.FieldPlacement = class {
  static get styleId() { return 'nkb-field-placement'; }

  // `rect` is {x, y, width, height} in CSS pixels from the top-left corner of `view` (an element,
  // or null for the page's viewport); `defaultStyle` is the element's style without a rectangle.
  static place(element, rect, view, defaultStyle) {
    if (!rect || !(rect.width > 0) || !(rect.height > 0)) {
      element.setAttribute('style', defaultStyle);
      return;
    }
    const origin = view ? view.getBoundingClientRect() : {left: 0, top: 0};
    NkbWeb.FieldPlacement.addStyle(element.ownerDocument);
    element.setAttribute(
        'style',
        defaultStyle + ';opacity:1;color:transparent;-webkit-text-fill-color:transparent;' +
            'background:transparent;caret-color:transparent;left:' + (origin.left + rect.x) +
            'px;top:' + (origin.top + rect.y) + 'px;width:' + rect.width +
            'px;height:' + rect.height + 'px');
  }

  // The selection's highlight and the placeholder are styled only through a style sheet.
  static addStyle(doc) {
    if (doc.getElementById(NkbWeb.FieldPlacement.styleId)) return;
    const style = doc.createElement('style');
    style.id = NkbWeb.FieldPlacement.styleId;
    style.textContent = '[data-nkb-input]::selection{color:transparent;background:transparent}' +
        '[data-nkb-input]::placeholder{color:transparent;-webkit-text-fill-color:transparent}';
    doc.head.appendChild(style);
  }

  static removeStyle(doc) {
    const style = doc.getElementById(NkbWeb.FieldPlacement.styleId);
    if (style) style.remove();
  }
};
