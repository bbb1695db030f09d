// The playground page: runs the playground program (nkb_playground.js, the demo engine linked with
// the bridge for the browser), draws its state on the canvas and passes the user's taps, clicks and
// Tab keys on as the game's own focus moves. What the user types goes to the bridge's hidden inputs
// (the browser device); the engine hears of it through the callbacks and the page draws it.
//
// `window.playground` shows the page's state to a test: `ready`, `state()` (the engine's, as
// drawn), `fieldRect(name)` and `buttonRect(name)` (where to tap, in the window's CSS pixels) and
// `log` (the bridge's log lines).
'use strict';

(function() {
const Layout = NkbPlayground.FormLayout;
const Painter = NkbPlayground.FormPainter;
const canvas = document.getElementById('playground');
const ctx = canvas.getContext('2d');
let scroll = 0;
let drawScheduled = false;

function call(name, returnType, argTypes, args) {
  return Module.ccall(name, returnType, argTypes || [], args || []);
}

function state() { return JSON.parse(call('playground_state', 'string')); }

// The canvas covers what the user sees of the page: the visual viewport, which a phone's
// keyboard shrinks in every browser (some shrink the whole window as well).
function visibleArea() {
  const v = window.visualViewport;
  if (!v) return {x: 0, y: 0, width: window.innerWidth, height: window.innerHeight};
  return {x: v.offsetLeft, y: v.offsetTop, width: v.width, height: v.height};
}

// The canvas's size in CSS pixels, made of whole device pixels so that it is shown one to one.
function canvasSize() {
  const area = visibleArea();
  const ratio = window.devicePixelRatio || 1;
  const pixelWidth = Math.round(area.width * ratio);
  const pixelHeight = Math.round(area.height * ratio);
  return {
    x: area.x,
    y: area.y,
    pixelWidth,
    pixelHeight,
    width: pixelWidth / ratio,
    height: pixelHeight / ratio,
    ratio,
  };
}

function fitCanvas(size) {
  if (canvas.width !== size.pixelWidth || canvas.height !== size.pixelHeight) {
    canvas.width = size.pixelWidth;
    canvas.height = size.pixelHeight;
  }
  canvas.style.width = `${size.width}px`;
  canvas.style.height = `${size.height}px`;
  canvas.style.left = `${size.x}px`;
  canvas.style.top = `${size.y}px`;
}

function layoutFor(size, current) {
  const layout = Layout.compute(size.width, size.height, current.fields.length, scroll);
  // The field that the engine focuses stays in view, also when the keyboard takes room.
  if (current.focused !== null) {
    const wanted = Layout.scrollToShow(layout, current.focused, scroll);
    if (wanted !== layout.scroll)
      return Layout.compute(size.width, size.height, current.fields.length, wanted);
  }
  return layout;
}

function draw() {
  drawScheduled = false;
  if (!playground.ready) return;
  const size = canvasSize();
  fitCanvas(size);
  const current = state();
  const layout = layoutFor(size, current);
  scroll = layout.scroll;
  ctx.setTransform(size.ratio, 0, 0, size.ratio, 0, 0);
  const log = playground.log.length ? playground.log[playground.log.length - 1] : null;
  Painter.draw(ctx, layout, current, log);
}

function scheduleDraw() {
  if (drawScheduled) return;
  drawScheduled = true;
  requestAnimationFrame(draw);
}

// Runs one of the game's moves, then draws what it changed.
function engineMove(name, argTypes, args) {
  if (!playground.ready) return;
  call(name, null, argTypes, args);
  scheduleDraw();
}

function currentLayout() {
  const current = state();
  return {layout: layoutFor(canvasSize(), current), current};
}

function tapped(event) {
  if (!playground.ready) return;
  const bounds = canvas.getBoundingClientRect();
  const {layout} = currentLayout();
  const target = Layout.hit(layout, event.clientX - bounds.left, event.clientY - bounds.top);
  if (!target) return;
  if (target.field !== undefined) {
    engineMove('playground_focus', ['number'], [target.field]);
  } else if (target.button === 'save') {
    // The bridge saves the user name and password fields for this page's own site.
    engineMove('playground_save_credentials', ['string'], [location.hostname]);
  } else if (target.button === 'detach') {
    engineMove('playground_detach');
  }
}

// Tab and Shift-Tab move between the fields, as the terminal playground does, wherever the
// browser's focus is: on the page, or in the bridge's hidden input while a field is edited. The
// browser's own focus move is cancelled: it would take the focus out of the hidden input, which
// the bridge hears as the user sending the keyboard away. The hidden input sees the key first,
// so a physical key still tells the bridge of a hardware keyboard.
function keyPressed(event) {
  if (event.key !== 'Tab' || event.isComposing || event.altKey || event.ctrlKey || event.metaKey) {
    return;
  }
  event.preventDefault();
  engineMove(event.shiftKey ? 'playground_focus_previous' : 'playground_focus_next');
}

function rectOf(r) {
  const bounds = canvas.getBoundingClientRect();
  return {x: bounds.left + r.x, y: bounds.top + r.y, width: r.width, height: r.height};
}

window.playground = {
  ready: false,
  log: [],
  state,
  fieldRect(name) {
    const {layout, current} = currentLayout();
    const index = current.fields.findIndex((field) => field.name === name);
    return index < 0 ? null : rectOf(layout.fields[index].box);
  },
  buttonRect(name) {
    const button = currentLayout().layout.buttons.find((b) => b.name === name);
    return button ? rectOf(button) : null;
  },
};

window.Module = {
  // The bridge's log (the program's standard error) stays in the console and is shown too.
  printErr(text) {
    console.error(text);
    playground.log.push(text);
    scheduleDraw();
  },
  onPlaygroundChanged: scheduleDraw,
  postRun: [() => {
    playground.ready = true;
    scheduleDraw();
  }],
};

canvas.addEventListener('click', tapped);
document.addEventListener('keydown', keyPressed);
window.addEventListener('resize', scheduleDraw);
if (window.visualViewport) {
  visualViewport.addEventListener('resize', scheduleDraw);
  visualViewport.addEventListener('scroll', scheduleDraw);
}
})();
