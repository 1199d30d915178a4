// The canvas: what the page does when the canvas itself changes.
import { canvas, drawOnNextFrame, resizeCanvas } from "./wasm.js";

// a new size of the canvas's drawing buffer is drawn at once (the context is set up again)
export function redrawOnResize() {
  new MutationObserver(function () { drawOnNextFrame(); })
    .observe(canvas(), { attributes: true, attributeFilter: ["width", "height"] });
}

// The box's size in device pixels as the browser snaps a box to them: from its edges, each
// rounded to the nearest device pixel.
function devicePixels(start, length, ratio) {
  return Math.round((start + length) * ratio) - Math.round(start * ratio);
}

function fit() {
  var box = canvas().getBoundingClientRect();
  var ratio = window.devicePixelRatio || 1;
  resizeCanvas(devicePixels(box.left, box.width, ratio), devicePixels(box.top, box.height, ratio));
}

// Whenever the device's pixel ratio changes (a zoom, another screen), from the ratio it is now.
function onRatioChange(changed) {
  var query = window.matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
  query.addEventListener("change", function () {
    changed();
    onRatioChange(changed);
  }, { once: true });
}

// The drawing buffer follows the canvas's box on the screen in device pixels, its CSS size
// times the device's pixel ratio, so the picture is as sharp as the screen and its shape the
// box's. The page's CSS gives the box its size whatever the buffer's (index.html), so the two
// never chase each other. The first size is given now, before the first frame, from the box as
// laid out; then the box, the window (a zoom changes both the window's size in CSS pixels and
// the ratio, leaving the box's CSS size as it was) and the ratio (another screen) are watched.
// (The box's own count of device pixels, ResizeObserver's device-pixel-content-box, is not
// used: under Chromium's emulation of a device it counts CSS pixels.)
export function fitDrawingBufferToBox() {
  fit();
  new ResizeObserver(fit).observe(canvas());
  window.addEventListener("resize", fit);
  onRatioChange(fit);
}
