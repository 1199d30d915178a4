// The second view: the shape the panel shows, with all its settings, at two counts of its own,
// on a canvas beside the page's, turned on and off by a check box; its counts are in the link.
import { note } from "./log.js";
import { updateLink } from "./link.js";
import { addSliderOf } from "./panel.js";
import { setSecondViewSegments, showSecondView } from "./wasm.js";

var mount = document.getElementById("second-view");

// The counts the second view starts at: fine enough to stand against the panel's first 10 x 10.
var kFirstSegments = 30;

// {x, y}: the entries of its two count sliders; toggle: its check box; canvas: its canvas
var view = {};
var listeners = [];

// what hears of every change of the second view (shown, counts): listener({shown, x, y})
export function onSecondViewChange(listener) {
  listeners.push(listener);
}

// {shown, x, y}: whether the second view shows, and its counts
export function secondViewState() {
  if (!view.toggle) return { shown: false, x: kFirstSegments, y: kFirstSegments };
  return { shown: view.toggle.checked, x: Number(view.x.read()), y: Number(view.y.read()) };
}

// the link and the listeners follow each change
function told() {
  updateLink();
  var state = secondViewState();
  listeners.forEach(function (listener) { listener(state); });
}

function countsMoved() {
  setSecondViewSegments(Number(view.x.read()), Number(view.y.read()));
  told();
}

// shows or hides the view as the check box says; a browser that gives it no context unchecks it
function toggled() {
  var on = view.toggle.checked;
  view.canvas.hidden = !on;
  if (!showSecondView(on)) {
    note("second view: this browser gives it no WebGL2 context; it stays off");
    view.toggle.checked = false;
    view.canvas.hidden = true;
  }
  [view.x, view.y].forEach(function (entry) { entry.input.disabled = !view.toggle.checked; });
  told();
}

// The panel's slider of that caption, described as the panel describes it.
function panelSlider(description, caption) {
  for (var s = 0; s < description.sections.length; s++) {
    var found = description.sections[s].controls.filter(function (c) { return c.kind === "slider" && c.label === caption; });
    if (found.length) return found[0];
  }
  throw new Error("the panel has no slider " + caption);
}

// Builds the view's check box, its two count sliders (the panel's SegmentsX and SegmentsY, with
// their ranges) and its canvas, hidden until the box is checked.
export function buildSecondView(description) {
  var fieldset = document.createElement("fieldset");
  fieldset.id = "second-view-controls";
  var legend = document.createElement("legend");
  legend.textContent = "Second view";
  fieldset.appendChild(legend);
  var toggle = document.createElement("input");
  toggle.type = "checkbox";
  toggle.id = "second-view-on";
  var label = document.createElement("label");
  label.appendChild(toggle);
  label.appendChild(document.createTextNode(" Second view at its own counts"));
  fieldset.appendChild(label);
  var counts = document.createElement("div");
  counts.className = "second-view-counts";
  ["SegmentsX", "SegmentsY"].forEach(function (caption) {
    var described = panelSlider(description, caption);
    var own = Object.assign({}, described, {
      id: "second-" + caption.toLowerCase(), label: "Second " + caption, first: kFirstSegments,
    });
    var group = document.createElement("div");
    var entry = addSliderOf(group, own, countsMoved);
    entry.input = group.querySelector("input");
    entry.input.disabled = true;
    entry.key = own.id;
    counts.appendChild(group);
    view[caption === "SegmentsX" ? "x" : "y"] = entry;
  });
  fieldset.appendChild(counts);
  var canvas = document.createElement("canvas");
  canvas.id = "second-canvas";
  canvas.width = 640;
  canvas.height = 580;
  canvas.hidden = true;
  canvas.setAttribute("aria-label", "The primitive again, at the second view's counts");
  mount.appendChild(fieldset);
  mount.appendChild(canvas);
  mount.hidden = false;
  view.toggle = toggle;
  view.canvas = canvas;
  toggle.addEventListener("change", toggled);
  setSecondViewSegments(kFirstSegments, kFirstSegments);
}

// The link's settings of the second view: "second-view" (0 or 1) and its two counts.
export function secondViewSettings() {
  var toggleSetting = {
    key: "second-view", label: "Second view", first: 0,
    read: function () { return view.toggle.checked ? "1" : "0"; },
    parse: function (text) { return text === "0" || text === "1" ? Number(text) : null; },
    write: function (value) { view.toggle.checked = value !== 0; toggled(); },
    same: function (a, b) { return Number(a) === Number(b); },
  };
  return [toggleSetting].concat([view.x, view.y].map(function (entry) {
    return { key: entry.key, label: entry.described.label, first: entry.described.first, read: entry.read,
             parse: entry.parse, write: entry.write, same: function (a, b) { return Number(a) === Number(b); } };
  }));
}
