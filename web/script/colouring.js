// The colouring choice: lit, or one of render's colourings, and the note when the settings leave it out.
import { note } from "./log.js";
import { colourBy, colouringCaption, colouringLegend, colouringRefusal, colourings } from "./wasm.js";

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
    showLegend();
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

// The legend of the colours shown, under the picture: each colour with what it stands for, and
// the caption render gives its picture of them; hidden while the surface is lit.
var key = document.getElementById("colouring-key");
var shownLegend = null;

export function showLegend() {
  var caption = colouringCaption();
  var entries = colouringLegend();
  var now = caption + "\n" + JSON.stringify(entries);
  if (now === shownLegend) return;
  shownLegend = now;
  key.textContent = "";
  key.hidden = !caption;
  if (!caption) return;
  var heading = document.createElement("h2");
  heading.id = "colouring-key-heading";
  heading.textContent = "Colours";
  var list = document.createElement("ul");
  list.id = "legend";
  list.setAttribute("aria-labelledby", "colouring-key-heading");
  entries.forEach(function (entry) {
    var item = document.createElement("li");
    var swatch = document.createElement("span");
    swatch.className = "swatch";
    swatch.style.background = entry.colour;
    swatch.setAttribute("aria-hidden", "true");
    item.appendChild(swatch);
    item.appendChild(document.createTextNode(entry.meaning));
    list.appendChild(item);
  });
  var text = document.createElement("p");
  text.id = "colouring-caption";
  text.textContent = caption;
  key.appendChild(heading);
  key.appendChild(list);
  key.appendChild(text);
}
