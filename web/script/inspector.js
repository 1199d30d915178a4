// The triangle inspector: a triangle picked on the canvas (or typed by its number), marked there,
// its numbers as sent in a panel, the step moved to it, and the selection held in the link.
import { updateLink } from "./link.js";
import { note } from "./log.js";
import { setStep, stepShown } from "./step_through.js";
import { canvas, pickTriangle, selectTriangle, selectedTriangle, surfaceTriangles, triangleNumbers } from "./wasm.js";

var inspector = document.getElementById("inspector");
var parts = {};

// A press that moves further than this many CSS pixels before it lifts turns the view rather
// than picks.
var kPickSlop = 4;

function element(tag, properties, children) {
  var made = document.createElement(tag);
  Object.keys(properties || {}).forEach(function (name) {
    if (name === "text") made.textContent = properties[name];
    else if (name in made) made[name] = properties[name];
    else made.setAttribute(name, properties[name]);
  });
  (children || []).forEach(function (child) { made.appendChild(child); });
  return made;
}

// Selects the triangle of that number (0: none), marks it, shows its numbers and moves the step
// to it; false, changing nothing, for a number the surface has no triangle of.
function select(number) {
  if (!selectTriangle(number)) return false;
  showSelection();
  if (number > 0) setStep(number);
  updateLink();
  return true;
}

// The pixel of the drawing buffer under a pointer event, whatever size the canvas is shown at.
function bufferPoint(event) {
  var shown = canvas().getBoundingClientRect();
  return {
    x: (event.clientX - shown.left) * canvas().width / shown.width,
    y: (event.clientY - shown.top) * canvas().height / shown.height,
  };
}

function pickOnCanvas() {
  var pressedAt = null;
  canvas().addEventListener("pointerdown", function (event) {
    pressedAt = { x: event.clientX, y: event.clientY };
  });
  canvas().addEventListener("click", function (event) {
    var moved = pressedAt && Math.hypot(event.clientX - pressedAt.x, event.clientY - pressedAt.y) > kPickSlop;
    pressedAt = null;
    if (moved) return;
    var point = bufferPoint(event);
    select(pickTriangle(point.x, point.y, stepShown().shown));
  });
}

function clearOnEscape(target) {
  target.addEventListener("keydown", function (event) {
    if (event.key !== "Escape" || selectedTriangle() === 0) return;
    select(0);
  });
}

// ---- the panel ----

function numberCells(row, corner, field, values, form) {
  values.forEach(function (value, axis) {
    row.appendChild(element("td", { className: form, text: value, "data-corner": corner, "data-field": field,
                                    "data-form": form, "data-axis": axis }));
  });
}

function cornerRows(body, corner, index) {
  var number = String(index + 1);
  [["vertex", corner.call], ["normal", "current normal"]].forEach(function (named) {
    var field = named[0];
    var exact = element("tr", {}, [element("th", { scope: "row", text: number + " " + field, title: named[1] })]);
    numberCells(exact, number, field, corner[field], "exact");
    var decimal = element("tr", {}, [element("th", { scope: "row", text: "", "aria-label": number + " " + field + " in decimal" })]);
    numberCells(decimal, number, field, corner[field + "Decimal"], "decimal");
    body.appendChild(exact);
    body.appendChild(decimal);
  });
  var distance = element("tr", { className: "distance" }, [element("th", { scope: "row", text: number + " distance" })]);
  distance.appendChild(element("td", { colSpan: 3, text: corner.distance, "data-corner": number, "data-field": "distance" }));
  body.appendChild(distance);
}

function showSelection() {
  var numbers = triangleNumbers();
  var count = surfaceTriangles();
  parts.number.max = String(count);
  parts.count.textContent = "of " + count;
  inspector.setAttribute("data-triangle", numbers ? String(numbers.number) : "0");
  parts.clear.disabled = !numbers;
  parts.hint.hidden = !!numbers;
  parts.numbers.hidden = !numbers;
  if (!numbers) {
    parts.number.value = "";
    return;
  }
  parts.number.value = String(numbers.number);
  parts.place.textContent = "Triangle " + numbers.number + " of " + numbers.count +
    " in the order draw() sends them, outlined in magenta on the canvas.";
  parts.facing.setAttribute("data-facing", numbers.facing);
  parts.facing.textContent = numbers.facing === "front" ? "front: it winds counter-clockwise on the screen"
                                                        : "back: it winds clockwise on the screen";
  parts.area.textContent = numbers.area;
  parts.centroid.textContent = numbers.centroidDistance;
  parts.corners.textContent = "";
  numbers.corners.forEach(function (corner, index) { cornerRows(parts.corners, corner, index); });
}

// after each move of the panel: the selection goes with its surface, and a turn changes its facing
export function refreshInspector() {
  if (parts.numbers) showSelection();
}

export function buildInspector() {
  parts.number = element("input", { type: "number", id: "triangle-number", min: "1", step: "1" });
  parts.count = element("output", { htmlFor: "triangle-number" });
  parts.clear = element("button", { type: "button", text: "Clear", title: "Clear the selection (Escape)" });
  parts.hint = element("p", { className: "hint", text: "Click or tap a triangle on the canvas, or type its number." });
  // a screen reader hears the place of each triangle selected, not the whole table again
  parts.place = element("p", { id: "triangle-place", "aria-live": "polite" });
  parts.facing = element("dd", { id: "triangle-facing" });
  parts.area = element("dd", { id: "triangle-area" });
  parts.centroid = element("dd", { id: "triangle-centroid-distance" });
  parts.corners = element("tbody");
  var head = element("tr", {}, ["", "x", "y", "z"].map(function (axis) { return element("th", { scope: "col", text: axis }); }));
  parts.numbers = element("div", { id: "triangle-numbers", hidden: true }, [
    parts.place,
    element("dl", {}, [
      element("dt", { text: "Facing" }), parts.facing,
      element("dt", { text: "Area" }), parts.area,
      element("dt", { text: "Centroid's distance from the exact surface (its chord error)" }), parts.centroid,
    ]),
    element("table", { id: "triangle-corners" }, [
      element("caption", { text: "Its corners in the order sent, each vertex and the normal current at it as the trace " +
                                 "prints them (%a) and in decimal, and the corner's distance from the exact surface" }),
      element("thead", {}, [head]),
      parts.corners,
    ]),
  ]);
  var form = element("form", { "aria-label": "The selected triangle", onsubmit: function () { return false; } }, [
    element("h2", { text: "Triangle" }),
    element("div", { className: "choice" }, [
      element("label", { htmlFor: "triangle-number", text: "Number " }), parts.number, parts.count, parts.clear,
    ]),
    parts.hint,
  ]);
  inspector.appendChild(form);
  inspector.appendChild(parts.numbers);
  parts.number.addEventListener("change", function () {
    var text = parts.number.value;
    if (text === "") {
      select(0);
      return;
    }
    if (!/^[1-9][0-9]*$/.test(text) || !select(Number(text))) {
      note("triangle: the surface has no triangle '" + text + "'; its triangles are 1 to " + surfaceTriangles());
      showSelection();
    }
  });
  parts.clear.addEventListener("click", function () { select(0); });
  pickOnCanvas();
  clearOnEscape(canvas());
  clearOnEscape(inspector);
  inspector.hidden = false;
  showSelection();
}

// The selection in the link: "triangle=517", or "triangle=none"; a number the surface (as the
// link's earlier settings leave it) has no triangle of is refused.
export function inspectorSettings() {
  return [{
    key: "triangle",
    label: "Triangle",
    first: "none",
    read: function () {
      var number = selectedTriangle();
      return number ? String(number) : "none";
    },
    parse: function (text) {
      if (text === "none") return 0;
      if (!/^[1-9][0-9]*$/.test(text) || Number(text) > surfaceTriangles()) return null;
      return Number(text);
    },
    write: function (number) { select(number); },
    same: function (a, b) { return String(a) === String(b); },
  }];
}
