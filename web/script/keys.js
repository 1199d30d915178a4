// The key trace: a key released over the canvas, told to the program, which prints the viewer's line for it.
import { canvas, keyReleased } from "./wasm.js";

// A key released over the canvas (the pointer on it, or the canvas focused): its place and the
// character it types unshifted, which the program prints as the viewer prints the key
// (PageKeys.cpp). The viewer traces the keys released while the pointer is on its canvas,
// whichever control has the focus. With Shift or AltGr down the browser gives the shifted character;
// the keyboard's layout, where the browser tells it, gives the key's own.
export function traceKeys() {
  var layout = null;
  if (navigator.keyboard && navigator.keyboard.getLayoutMap) {
    navigator.keyboard.getLayoutMap().then(function (map) { layout = map; }, function () {});
  }
  document.addEventListener("keyup", function (event) {
    if (document.activeElement !== canvas() && !canvas().matches(":hover")) return;
    var typed = event.key;
    if ((event.shiftKey || event.getModifierState("AltGraph")) && layout && layout.has(event.code)) {
      typed = layout.get(event.code);
    }
    var point = typed.codePointAt(0);
    var single = typed.length === (point > 0xffff ? 2 : 1);
    keyReleased(event.code, single ? typed.toLowerCase().codePointAt(0) : 0);
  });
}
