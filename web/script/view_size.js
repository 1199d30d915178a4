// The room the canvas takes: the desktop's 640 x 580 where the window has room (the phone's
// width across it), the window's room with "Fill the window", or the whole screen.
import { note } from "./log.js";
import { canvas } from "./wasm.js";

var extras = document.getElementById("extras");
var views = document.getElementById("views");

// "Fill the window": the canvas (and the second view beside it) takes the window's height and
// the width the panel leaves (all of it on a phone, the panel below); index.html's CSS lays it
// out. The drawing buffer follows the box (canvas.js).
function fillWindowChoice() {
  var input = document.createElement("input");
  input.type = "checkbox";
  input.id = "fill-window";
  input.addEventListener("change", function () {
    document.body.classList.toggle("filling", input.checked);
    if (input.checked) views.scrollIntoView({ block: "start" });
    else input.scrollIntoView({ block: "nearest" });
  });
  var label = document.createElement("label");
  label.appendChild(input);
  label.appendChild(document.createTextNode(" Fill the window"));
  return label;
}

// "Full screen": the views alone on the whole screen, the canvas focused (so the keys it traces
// reach it); Escape, the browser's key, leaves it. A browser that lets no page go full screen
// (a phone's, often) shows the button disabled, saying why.
function fullScreenButton() {
  var button = document.createElement("button");
  button.type = "button";
  button.id = "full-screen";
  button.textContent = "Full screen";
  if (!document.fullscreenEnabled) {
    button.disabled = true;
    button.title = "This browser does not let the page go full screen";
    return button;
  }
  button.addEventListener("click", function () {
    views.requestFullscreen().then(function () {
      canvas().focus();
    }, function (error) {
      note("full screen: " + error.message);
    });
  });
  return button;
}

export function buildViewSize() {
  var fieldset = document.createElement("fieldset");
  fieldset.id = "view-size";
  var legend = document.createElement("legend");
  legend.textContent = "View";
  fieldset.appendChild(legend);
  fieldset.appendChild(fillWindowChoice());
  fieldset.appendChild(fullScreenButton());
  extras.insertBefore(fieldset, extras.firstChild);  // under the panel's Camera
}
