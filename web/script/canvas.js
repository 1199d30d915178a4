// The canvas: what the page does when the canvas itself changes.
import { canvas, drawOnNextFrame } from "./wasm.js";

// a new size of the canvas's drawing buffer is drawn at once (the context is set up again)
export function redrawOnResize() {
  new MutationObserver(function () { drawOnNextFrame(); })
    .observe(canvas(), { attributes: true, attributeFilter: ["width", "height"] });
}
