// The panel: the viewer's controls, built from the program's description, and their settings for the link.
import { compareDecimals, decimal } from "./decimals.js";
import { setControl } from "./wasm.js";

var panel = document.getElementById("panel");
var controls = [];  // {described, key, read(), write(value)} in the panel's order
var followers = [];  // what runs after each move, in the order asked

// Runs follow() after each control moves, once the program has the new value: the link, the
// step-through and whatever else shows what the settings give.
export function afterEachMove(follow) {
  followers.push(follow);
}

function shown(described, value) {
  return described.step ? String(Math.trunc(value)) : Number(value).toFixed(3);
}

function moved(entry, value) {
  if (entry.apply) {
    entry.apply(value);
    return;
  }
  setControl(entry.described.id, value);
  followers.forEach(function (follow) { follow(); });
}

function labelled(fieldset, input, text) {
  var label = document.createElement("label");
  label.appendChild(input);
  label.appendChild(document.createTextNode(" " + text));
  fieldset.appendChild(label);
}

function addCheck(fieldset, described, entry) {
  var input = document.createElement("input");
  input.type = "checkbox";
  input.id = "control-" + described.id;
  input.checked = described.first !== 0;
  input.addEventListener("change", function () { moved(entry, input.checked ? 1 : 0); });
  labelled(fieldset, input, described.label);
  entry.key = described.label.toLowerCase().replace(/\s+/g, "-");
  entry.read = function () { return input.checked ? "1" : "0"; };
  entry.parse = function (text) { return text === "0" || text === "1" ? Number(text) : null; };
  entry.write = function (value) { input.checked = value !== 0; moved(entry, value); };
}

function addRadio(fieldset, described, entry) {
  var input = document.createElement("input");
  input.type = "radio";
  input.name = "shape";
  input.id = "control-" + described.id;
  input.checked = described.first !== 0;
  input.addEventListener("change", function () { if (input.checked) moved(entry, 1); });
  labelled(fieldset, input, described.label);
  entry.key = "shape";  // one setting for the five buttons
  entry.input = input;
  entry.select = function () { input.checked = true; moved(entry, 1); };
}

function addSlider(fieldset, described, entry) {
  var id = "control-" + described.id;
  var caption = document.createElement("label");
  caption.className = "caption";
  caption.htmlFor = id;
  caption.textContent = described.label;
  var row = document.createElement("div");
  row.className = "slider";
  var input = document.createElement("input");
  input.type = "range";
  input.id = id;
  input.min = String(described.min);
  input.max = String(described.max);
  // a continuous slider: any value, and the arrow keys move it by a hundredth of its range
  input.step = described.step ? String(described.step) : "any";
  input.value = String(described.first);
  var output = document.createElement("output");
  output.htmlFor = id;
  output.textContent = shown(described, described.first);
  var last = Number(input.value);
  function changed() {
    var value = Number(input.value);
    output.textContent = shown(described, value);
    if (value === last) return;
    last = value;
    moved(entry, value);
  }
  input.addEventListener("input", changed);
  if (!described.step) {
    input.addEventListener("keydown", function (event) {
      var direction = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1 }[event.key];
      if (!direction) return;
      event.preventDefault();
      input.value = String(Math.min(described.max, Math.max(described.min, last + direction * (described.max - described.min) / 100)));
      changed();
    });
  }
  row.appendChild(input);
  row.appendChild(output);
  fieldset.appendChild(caption);
  fieldset.appendChild(row);
  entry.key = described.label.toLowerCase();
  entry.read = function () { return String(last); };
  // judged as written, before any rounding: 59.999999999999999999 is not 60, nor
  // 0.0999999999999999999 the least scale
  var low = decimal(String(described.min));
  var high = decimal(String(described.max));
  if (!low || !high) throw new Error("the panel has a slider whose range is not two decimals: " + described.label);
  entry.parse = function (text) {
    var written = decimal(text);
    if (!written || compareDecimals(written, low) < 0 || compareDecimals(written, high) > 0) return null;
    if (described.step && written.fraction !== "") return null;
    return Number(text);
  };
  entry.write = function (value) { input.value = String(value); changed(); };
  entry.slider = {
    min: described.min,
    max: described.max,
    value: function () { return last; },
    set: entry.write,
  };
}

// The slider under that caption, for what moves it as a hand on it would: {min, max, value(),
// set(value)}; set puts the value through the slider's own range and step (the browser's: the
// nearest step, an end past the range), then traces and follows it as a move of the slider.
export function slider(caption) {
  var found = controls.filter(function (entry) { return entry.slider && entry.described.label === caption; });
  if (found.length !== 1) throw new Error("the panel has no one slider under the caption " + caption);
  return found[0].slider;
}

// A slider like the panel's, described as the panel's are ({id, label, min, max, step, first}),
// that calls apply(value) when it moves instead of a control of the program, and apply alone:
// what follows the panel's moves does not follow it. The entry: {key, read(), parse(text),
// write(value)}.
export function addSliderOf(fieldset, described, apply) {
  var entry = { described: described, apply: apply };
  addSlider(fieldset, described, entry);
  return entry;
}

var builders = { check: addCheck, radio: addRadio, slider: addSlider };

export function buildPanel(description) {
  description.sections.forEach(function (section) {
    var fieldset = document.createElement("fieldset");
    var legend = document.createElement("legend");
    legend.textContent = section.label;
    fieldset.appendChild(legend);
    section.controls.forEach(function (described) {
      var build = builders[described.kind];
      if (!build) throw new Error("the panel has a control of an unknown kind: " + described.kind);
      var entry = { described: described };
      build(fieldset, described, entry);
      controls.push(entry);
    });
    panel.appendChild(fieldset);
  });
}

// The settings the link holds of the panel: one per check button and slider, and "shape" for
// the radio buttons, which read, parse and write as one.
export function panelSettings() {
  var list = [];
  var radios = controls.filter(function (entry) { return entry.described.kind === "radio"; });
  var shape = {
    key: "shape",
    label: "Shape",
    first: radios.filter(function (entry) { return entry.described.first !== 0; })[0].described.name,
    read: function () { return radios.filter(function (entry) { return entry.input.checked; })[0].described.name; },
    parse: function (text) {
      return radios.some(function (entry) { return entry.described.name === text; }) ? text : null;
    },
    write: function (name) {
      radios.forEach(function (entry) {
        if (entry.described.name === name) entry.select();
      });
    },
    same: function (a, b) { return a === b; },
  };
  controls.forEach(function (entry) {
    if (entry.described.kind === "radio") {
      if (entry === radios[0]) list.push(shape);
      return;
    }
    list.push({ key: entry.key, label: entry.described.label, first: entry.described.first, read: entry.read,
                parse: entry.parse, write: entry.write,
                same: function (a, b) { return Number(a) === Number(b); } });
  });
  return list;
}
