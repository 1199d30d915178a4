// Hands on the canvas: a drag turns the view, the wheel or a pinch of two fingers scales it, each
// through the panel's own sliders (RotateX and RotateY, Scale), so the slider moves, prints its
// trace line and the link follows, exactly as if the slider had been moved to that value, within
// its range and to its step.
import { slider } from "./panel.js";
import { canvas } from "./wasm.js";

// A drag across the canvas turns it by this many degrees a CSS pixel, whatever the canvas's
// size: across the desktop's 640 px canvas, 320 degrees. Right turns the front to the right (a
// larger RotateY), down turns it down (a larger RotateX).
var kDegreesPerPixel = 0.5;
// A press moves this many CSS pixels before it turns anything, so a click or a tap (which may
// pick what is under it) does not turn the view by the hand's tremble.
var kDragThreshold = 3;
// A notch of the wheel (100 px; 3 lines) scales by 2^(1/8), about 1.09: towards you larger.
var kWheelPixelsPerDoubling = 800;
var kWheelLinePixels = 100 / 3;
// A trackpad's pinch reaches the page as a wheel with Ctrl held, 100 times the logarithm of the
// fingers' scale in its delta (Chromium): the view scales as the fingers do.
var kPinchWheelPixelsPerE = 100;

function clamp(value, low, high) {
  return Math.min(high, Math.max(low, value));
}

function distance(a, b) {
  return Math.hypot(a.x - b.x, a.y - b.y);
}

export function handsOnCanvas() {
  var element = canvas();
  var rotateX = slider("RotateX");
  var rotateY = slider("RotateY");
  var scale = slider("Scale");
  var pointers = new Map();  // pointerId: {x, y}, the pointers down on the canvas, at most two
  var drag = null;  // {id, x, y, turning, wantedX, wantedY}: one pointer down
  var pinch = null;  // {apart, scale}: two pointers down, how far apart at the start, the scale then
  var dragged = false;  // the press that ends turned the view: its click picks nothing

  function startDrag(id) {
    var at = pointers.get(id);
    drag = { id: id, x: at.x, y: at.y, turning: false, wantedX: 0, wantedY: 0 };
  }

  function startPinch() {
    var both = Array.from(pointers.values());
    drag = null;
    pinch = { apart: Math.max(1, distance(both[0], both[1])), scale: scale.value() };
  }

  // The sliders take the wanted angles rounded to their step; the wanted angles keep what the
  // rounding left, so slow drags add up, and stop at the slider's ends, so a drag back turns at
  // once.
  function turn(x, y) {
    if (!drag.turning) {
      if (Math.hypot(x - drag.x, y - drag.y) < kDragThreshold) return;
      drag.turning = true;
      dragged = true;
      drag.wantedX = rotateX.value();
      drag.wantedY = rotateY.value();
    }
    drag.wantedY = clamp(drag.wantedY + (x - drag.x) * kDegreesPerPixel, rotateY.min, rotateY.max);
    drag.wantedX = clamp(drag.wantedX + (y - drag.y) * kDegreesPerPixel, rotateX.min, rotateX.max);
    drag.x = x;
    drag.y = y;
    rotateY.set(drag.wantedY);
    rotateX.set(drag.wantedX);
  }

  element.addEventListener("pointerdown", function (event) {
    if (event.pointerType === "mouse" && event.button !== 0) return;
    if (pointers.size >= 2) return;
    element.setPointerCapture(event.pointerId);
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (pointers.size === 1) {
      dragged = false;
      startDrag(event.pointerId);
    } else {
      startPinch();
    }
  });

  element.addEventListener("pointermove", function (event) {
    if (!pointers.has(event.pointerId)) return;
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (pinch) {
      var both = Array.from(pointers.values());
      dragged = true;
      scale.set(pinch.scale * distance(both[0], both[1]) / pinch.apart);
    } else if (drag && drag.id === event.pointerId) {
      turn(event.clientX, event.clientY);
    }
  });

  // A pinch that loses a finger goes on as a drag of the other, from where it is.
  function lifted(event) {
    if (!pointers.delete(event.pointerId)) return;
    pinch = null;
    drag = null;
    if (pointers.size === 1) startDrag(pointers.keys().next().value);
  }
  element.addEventListener("pointerup", lifted);
  element.addEventListener("pointercancel", lifted);

  // the click that ends a drag or a pinch is not a click on what is under it
  window.addEventListener("click", function (event) {
    if (event.target !== element || !dragged) return;
    dragged = false;
    event.stopImmediatePropagation();
    event.preventDefault();
  }, true);

  element.addEventListener("wheel", function (event) {
    event.preventDefault();  // the page does not scroll under the canvas
    var pixels = event.deltaY * [1, kWheelLinePixels, element.clientHeight][event.deltaMode];
    var factor = event.ctrlKey ? Math.exp(-pixels / kPinchWheelPixelsPerE)
                               : Math.pow(2, -pixels / kWheelPixelsPerDoubling);
    if (factor !== 1) scale.set(scale.value() * factor);
  }, { passive: false });
}
