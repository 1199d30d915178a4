// The figures: gaveron-mesh stats's table for the shape and counts shown, computed by the program
// from the same statistics, with a box for the weld's distance (stats's --weld TOL; empty for
// its own). Computed when the shape, a count or the distance changes, not when a frame is drawn.
import { note } from "./log.js";
import { statsRefusal, statsText } from "./wasm.js";

var section = document.getElementById("stats");
var table = null;
var weld = null;
var counted = [];  // the panel's settings the figures depend on
var shownFor = null;  // what the table shows: the settings read and the box's text

function settingsNow() {
  return counted.map(function (setting) { return setting.read(); }).join(" ") + " " + weld.value.trim();
}

// A table takes some 10 to 20 ms at 60 x 60: while a count is dragged the figures follow at most
// every kRestMs, the first change at once and the last one when the moves stop.
var kRestMs = 250;
var lastComputed = -Infinity;
var pending = null;

// Computes the figures again when what they depend on changed since they were shown.
export function updateStats() {
  if (!table || pending !== null) return;
  var wait = lastComputed + kRestMs - performance.now();
  if (wait > 0) {
    pending = setTimeout(function () { pending = null; updateStats(); }, wait);
    return;
  }
  var now = settingsNow();
  if (now === shownFor) return;
  shownFor = now;
  var started = performance.now();
  var text = statsText(weld.value.trim());
  lastComputed = performance.now();
  section.dataset.ms = String(lastComputed - started);  // what the last table cost
  if (text) {
    table.textContent = text;
    weld.removeAttribute("aria-invalid");
    return;
  }
  var refusal = statsRefusal();
  table.textContent = "stats: " + refusal;
  weld.setAttribute("aria-invalid", "true");
  note("stats: " + refusal);
}

// Builds the figures' section from the panel's settings (panelSettings()): those of the shape
// and the two counts.
export function buildStats(settings) {
  counted = settings.filter(function (setting) { return /^(shape|segmentsx|segmentsy)$/.test(setting.key); });
  var heading = document.createElement("h2");
  heading.textContent = "Figures";
  heading.id = "stats-heading";
  var label = document.createElement("label");
  label.htmlFor = "weld";
  label.textContent = "Weld within ";
  weld = document.createElement("input");
  weld.type = "text";
  weld.id = "weld";
  weld.inputMode = "decimal";
  weld.placeholder = "default";
  weld.size = 10;
  weld.spellcheck = false;
  weld.setAttribute("aria-describedby", "weld-help");
  var help = document.createElement("span");
  help.id = "weld-help";
  help.textContent = " as gaveron-mesh stats --weld TOL; empty for stats's own weld";
  label.appendChild(weld);
  table = document.createElement("pre");
  table.id = "stats-text";
  table.setAttribute("aria-labelledby", "stats-heading");
  weld.addEventListener("input", updateStats);
  section.appendChild(heading);
  section.appendChild(label);
  section.appendChild(help);
  section.appendChild(table);
  section.hidden = false;
  updateStats();
}
