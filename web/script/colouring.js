// The colouring choice: lit, or one of render's colourings, and the note when the settings leave it out.
import { note } from "./log.js";
import { colourBy, colouringRefusal, colourings } from "./wasm.js";

// The choice as a labelled list of the program's colourings, to go in the step-through.
export function colouringChoice() {
  var names = colourings();
  var select = document.createElement("select");
  select.id = "colouring";
  names.forEach(function (name, index) {
    var option = document.createElement("option");
    option.value = String(index);
    option.textContent = name;
    select.appendChild(option);
  });
  select.addEventListener("change", function () {
    colourBy(Number(select.value));
    checkColouring();
  });
  var colourLabel = document.createElement("label");
  colourLabel.textContent = "Colouring ";
  colourLabel.appendChild(select);
  return colourLabel;
}

// A colouring the panel's settings leave out (as render refuses it) says so once, when it
// starts to be left out.
var colouringRefused = "";

export function checkColouring() {
  var refusal = colouringRefusal();
  if (refusal && refusal !== colouringRefused) note(refusal);
  colouringRefused = refusal;
}
