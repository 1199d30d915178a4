// The plot: the chord error and the triangle count of the shown shape against its count, at n by
// n for every n of the panel's range, on log-log axes, with the views' own counts marked; the
// figures are gaveron-mesh stats's, from the same library, and stand in a table under it.
import { onSecondViewChange, secondViewState } from "./second_view.js";
import { afterEachMove } from "./panel.js";
import { countFigures, shownCounts } from "./wasm.js";

var mount = document.getElementById("plot");
var SVG = "http://www.w3.org/2000/svg";

// Each panel's size and margins in the drawing's units (pixels at its own size).
var kPanelWidth = 330;
var kPanelHeight = 250;
var kMargin = { left: 66, right: 14, top: 26, bottom: 46 };
var kCountTicks = [3, 5, 10, 20, 30, 60];  // labelled; every other whole count up to 10, and the tens, unlabelled
var kSliceMs = 8;  // the figures are worked out a few counts at a time, the page answering in between

// names: the shapes' names by type; first, last: the counts' range; points: the figures of the
// shape shown at n by n, {n, triangles, chordError}; marks: the views' counts and figures
// figuresOf: the shape whose points they are (or are being worked out for)
var plot = { points: [], type: -1, figuresOf: -1, marks: [], work: 0 };

function element(name, attributes, parent) {
  var node = document.createElementNS(SVG, name);
  Object.keys(attributes).forEach(function (key) { node.setAttribute(key, attributes[key]); });
  if (parent) parent.appendChild(node);
  return node;
}

function text(content, attributes, parent) {
  var node = element("text", attributes, parent);
  node.textContent = content;
  return node;
}

// 10^k as a reader writes it: 0.001, 1, 1000
function decade(k) {
  return k >= 0 ? String(Math.pow(10, k)) : "0." + "0".repeat(-k - 1) + "1";
}

// The decades that hold these positive values, at least one.
function decadeRange(values) {
  var low = Math.floor(Math.log10(Math.min.apply(null, values)));
  var high = Math.ceil(Math.log10(Math.max.apply(null, values)));
  return { low: low, high: high > low ? high : low + 1 };
}

// One log-log panel: axes with ticks and labels, the curve of (n, value) and the marks.
function drawPanel(svg, left, figure) {
  var x0 = left + kMargin.left;
  var x1 = left + kPanelWidth - kMargin.right;
  var y0 = kPanelHeight - kMargin.bottom;
  var y1 = kMargin.top;
  var g = element("g", { class: "plot-panel", "data-figure": figure.key }, svg);
  text(figure.title, { x: (x0 + x1) / 2, y: 16, "text-anchor": "middle", class: "plot-title" }, g);
  var shown = plot.points.filter(function (p) { return Number(p[figure.key]) > 0; });
  var markValues = plot.marks.map(function (m) { return Number(m[figure.key]); }).filter(function (v) { return v > 0; });
  var values = shown.map(function (p) { return Number(p[figure.key]); }).concat(markValues);
  var lowCount = Math.log10(plot.first);
  var highCount = Math.log10(plot.last);
  function xAt(n) { return x0 + (Math.log10(n) - lowCount) / (highCount - lowCount) * (x1 - x0); }
  // the count axis
  element("line", { x1: x0, y1: y0, x2: x1, y2: y0, class: "plot-axis" }, g);
  for (var n = plot.first; n <= plot.last; n++) {
    if (n > 10 && n % 10 !== 0) continue;
    var labelled = kCountTicks.indexOf(n) >= 0;
    element("line", { x1: xAt(n), y1: y0, x2: xAt(n), y2: y0 + (labelled ? 5 : 3), class: "plot-axis" }, g);
    if (labelled) text(String(n), { x: xAt(n), y: y0 + 17, "text-anchor": "middle" }, g);
  }
  text("n (SegmentsX = SegmentsY = n)", { x: (x0 + x1) / 2, y: y0 + 36, "text-anchor": "middle", class: "plot-label" }, g);
  // the figure's axis
  element("line", { x1: x0, y1: y0, x2: x0, y2: y1, class: "plot-axis" }, g);
  text(figure.axis, { transform: "translate(" + (left + 14) + "," + (y0 + y1) / 2 + ") rotate(-90)",
                      "text-anchor": "middle", class: "plot-label" }, g);
  if (!values.length) {
    var complete = plot.points.length === plot.last - plot.first + 1;
    text(complete ? figure.none : "working out\u2026", { x: (x0 + x1) / 2, y: (y0 + y1) / 2, "text-anchor": "middle",
                                                        class: "plot-note" }, g);
    return;
  }
  var range = decadeRange(values);
  function yAt(v) { return y0 - (Math.log10(v) - range.low) / (range.high - range.low) * (y0 - y1); }
  for (var k = range.low; k <= range.high; k++) {
    element("line", { x1: x0, y1: yAt(Math.pow(10, k)), x2: x1, y2: yAt(Math.pow(10, k)), class: "plot-grid" }, g);
    element("line", { x1: x0 - 5, y1: yAt(Math.pow(10, k)), x2: x0, y2: yAt(Math.pow(10, k)), class: "plot-axis" }, g);
    text(decade(k), { x: x0 - 8, y: yAt(Math.pow(10, k)) + 4, "text-anchor": "end" }, g);
    for (var m = 2; k < range.high && m <= 9; m++) {
      var v = m * Math.pow(10, k);
      element("line", { x1: x0 - 3, y1: yAt(v), x2: x0, y2: yAt(v), class: "plot-axis" }, g);
    }
  }
  element("polyline", { class: "plot-curve", points: shown.map(function (p) {
    return xAt(p.n).toFixed(2) + "," + yAt(Number(p[figure.key])).toFixed(2);
  }).join(" ") }, g);
  shown.forEach(function (p) { element("circle", { cx: xAt(p.n), cy: yAt(Number(p[figure.key])), r: 1.6, class: "plot-point" }, g); });
  plot.marks.forEach(function (mark) {
    var value = Number(mark[figure.key]);
    if (!(value > 0)) return;
    var x = xAt(Math.sqrt(mark.x * mark.y));
    var y = yAt(value);
    var shape = mark.second ? element("rect", { x: x - 4.5, y: y - 4.5, width: 9, height: 9 }, g)
                            : element("circle", { cx: x, cy: y, r: 5 }, g);
    shape.setAttribute("class", mark.second ? "plot-mark second" : "plot-mark");
    // the view's words to the left of its mark, the second view's to the right: apart however near the marks
    text(mark.x + " \u00d7 " + mark.y, { x: mark.second ? x + 9 : x - 9, y: y + 4, "text-anchor": mark.second ? "start" : "end",
                                          class: mark.second ? "plot-mark-label second" : "plot-mark-label" }, g);
  });
}

var kFigures = [
  { key: "chordError", title: "chord error", axis: "chord error (centroid off surface)",
    none: "0 at every count: the faces are flat" },
  { key: "triangles", title: "triangles", axis: "triangles", none: "" },
];

// The table of the figures, for a reader and for the checks: a row a count. Its disclosure is
// one element for the page's life, only its words and table made anew: it stays open as the
// reader left it, and keeps the keyboard's focus, while the plot follows the controls.
var figures = null;
function figureTable() {
  if (!figures) {
    figures = document.createElement("details");
    figures.appendChild(document.createElement("summary"));
  }
  figures.firstChild.textContent = "The plot's figures (gaveron-mesh stats " + plot.names[plot.type] + " n n)";
  var table = document.createElement("table");
  table.id = "plot-figures";
  var head = table.createTHead().insertRow();
  ["n", "triangles", "chord error"].forEach(function (name) {
    var cell = document.createElement("th");
    cell.textContent = name;
    head.appendChild(cell);
  });
  var body = table.createTBody();
  plot.points.forEach(function (p) {
    var row = body.insertRow();
    row.dataset.count = String(p.n);
    [String(p.n), p.triangles, p.chordError].forEach(function (value) { row.insertCell().textContent = value; });
  });
  var old = figures.querySelector("table");
  if (old) figures.replaceChild(table, old); else figures.appendChild(table);
  return figures;
}

// What the marks say, in words: each view's counts and its figures.
function markCaption() {
  var caption = document.createElement("p");
  caption.id = "plot-marks";
  plot.marks.forEach(function (mark) {
    var line = document.createElement("span");
    line.className = mark.second ? "plot-mark-line second" : "plot-mark-line";
    line.dataset.counts = mark.x + " " + mark.y;
    line.dataset.triangles = mark.triangles;
    line.dataset.chordError = mark.chordError;
    line.textContent = (mark.second ? "\u25a0 the second view at " : "\u25cf the view at ") + mark.x + " \u00d7 " + mark.y +
                       ": " + mark.triangles + " triangles, chord error " + mark.chordError;
    caption.appendChild(line);
  });
  var note = document.createElement("span");
  note.textContent = "A mark X \u00d7 Y stands at n = \u221a(X\u00b7Y), the n \u00d7 n with as many cells: on the curves when X = Y.";
  caption.appendChild(note);
  return caption;
}

function render() {
  // the figures' disclosure stays where it is (a node moved loses the focus): the rest goes
  // before it anew
  var kept = figureTable();
  Array.from(mount.children).forEach(function (child) { if (child !== kept) mount.removeChild(child); });
  if (kept.parentNode !== mount) mount.appendChild(kept);
  var complete = plot.points.length === plot.last - plot.first + 1;
  mount.dataset.shape = plot.names[plot.type];
  mount.dataset.complete = complete ? "1" : "0";
  var heading = document.createElement("h2");
  heading.textContent = "The " + plot.names[plot.type] + " at n \u00d7 n, n from " + plot.first + " to " + plot.last +
                        " (log-log)" + (complete ? "" : ": working out\u2026");
  mount.insertBefore(heading, kept);
  var svg = element("svg", { width: 2 * kPanelWidth, height: kPanelHeight, viewBox: "0 0 " + 2 * kPanelWidth + " " + kPanelHeight,
                             role: "img", "aria-label": "The chord error and the triangle count of the " + plot.names[plot.type] +
                             " against n, log-log; the figures are in the table below" });
  kFigures.forEach(function (figure, index) { drawPanel(svg, index * kPanelWidth, figure); });
  mount.insertBefore(svg, kept);
  mount.insertBefore(markCaption(), kept);
}

// the figures of the shape at n by n, a few counts at a time, until a new shape starts again
function workOut() {
  var work = ++plot.work;
  plot.points = [];
  var n = plot.first;
  function slice() {
    if (work !== plot.work) return;
    var start = performance.now();
    while (n <= plot.last && performance.now() - start < kSliceMs) {
      var figures = countFigures(plot.type, n, n);
      plot.points.push({ n: n, triangles: figures.triangles, chordError: figures.chordError });
      n++;
    }
    if (n <= plot.last) setTimeout(slice, 0); else render();
  }
  slice();
}

function markOf(type, x, y, second) {
  var figures = countFigures(type, x, y);
  return { x: x, y: y, second: second, triangles: figures.triangles, chordError: figures.chordError };
}

// a mark for each view shown, at its counts
function viewMarks(counts, second) {
  var marks = [markOf(counts.type, counts.x, counts.y, false)];
  if (second.shown) marks.push(markOf(counts.type, second.x, second.y, true));
  return marks;
}

// The shape and the counts as they are now: a new shape works its figures out again, new counts
// move the marks. Only while the plot is in view (or once it has come into view since the last
// change): a page whose plot is never looked at works out nothing.
var shownKey = "";
var inView = false;
function follow() {
  var counts = shownCounts();
  var second = secondViewState();
  if (!inView) {
    // out of view the plot only keeps its height, a caption line a view, so that what is below
    // it stays where it is when it comes into view (a click there lands where it was aimed)
    if (plot.marks.length !== (second.shown ? 2 : 1)) {
      plot.marks = viewMarks(counts, second);
      render();
    }
    return;
  }
  var key = [counts.type, counts.x, counts.y, second.shown, second.x, second.y].join(" ");
  if (key === shownKey) return;  // a move of something else (a rotation, a pass)
  shownKey = key;
  var newShape = counts.type !== plot.figuresOf;
  plot.type = counts.type;
  plot.figuresOf = counts.type;
  plot.marks = viewMarks(counts, second);
  if (newShape) {
    plot.points = [];
    render();  // "working out" until the figures are there
    workOut();
  } else {
    render();
  }
}

export function buildPlot(description) {
  plot.names = {};
  description.sections.forEach(function (section) {
    section.controls.forEach(function (c) {
      if (c.kind === "radio") plot.names[c.shape] = c.name;
      if (c.kind === "slider" && c.label === "SegmentsX") {
        plot.first = c.min;
        plot.last = c.max;
      }
    });
  });
  mount.hidden = false;
  afterEachMove(follow);
  onSecondViewChange(follow);
  plot.type = shownCounts().type;
  plot.marks = viewMarks(shownCounts(), secondViewState());
  render();  // its place, until it is in view
  new IntersectionObserver(function (entries) {
    inView = entries[entries.length - 1].isIntersecting;
    follow();
  }).observe(mount);
}
