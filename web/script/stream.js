// The stream pane: the frame's calls beside the picture, as gaveron-mesh trace prints them.
//
// Its text is the program's (PageStream.cpp): the outputs of `gaveron-mesh trace SHAPE PASS X Y`
// for each pass on, in the frame's order (the normal lines, then the surface), one after the
// other. Only the rows in view are asked for and drawn; a pane of 400,000 rows has as many
// elements as it has rows in view. The pane and the step-through follow each other: the step at
// k marks triangle k's rows and brings them into view, and a click on a row of a triangle sets
// the step to it. All of this is worked out when something changes, never while a frame is drawn.
import { button } from "./button.js";
import { copyText } from "./clipboard.js";
import { saveFile } from "./downloads.js";
import { logLine, note } from "./log.js";
import { onStepChange, setStep, stepShown } from "./step_through.js";
import { downloadName, expose, streamCommands, streamIndex, streamRows, streamText } from "./wasm.js";

var kRowHeight = 16;  // px, as #stream .stream-row has it
var kRowsBeyondView = 8;  // drawn above and below the view, so a short scroll shows no gap

var pane = {};  // the elements
var shown = {
  key: null,  // the commands the index is for
  commands: [],
  passRows: [],
  triangleRows: new Int32Array(0),
  rows: 0,
  marked: 0,  // the triangle marked, from 1; 0 for none
  step: null,  // the step last heard of, {shown, count}
  stepMoved: false,  // since the last refresh: its rows come into view
  drawn: null,  // what the rows drawn show: the stream, the rows, decimals or not, the mark
};
var refreshAsked = false;

export function buildStream() {
  var section = document.getElementById("stream");
  var heading = document.createElement("h2");
  heading.id = "stream-heading";
  heading.textContent = "Stream";
  section.setAttribute("aria-labelledby", heading.id);
  var commands = document.createElement("div");
  commands.id = "stream-commands";
  var tools = document.createElement("div");
  tools.className = "stream-tools";
  var decimals = document.createElement("input");
  decimals.type = "checkbox";
  decimals.id = "stream-decimals";
  decimals.addEventListener("change", askRefresh);
  var decimalsLabel = document.createElement("label");
  decimalsLabel.appendChild(decimals);
  decimalsLabel.appendChild(document.createTextNode(" Decimals"));
  tools.appendChild(decimalsLabel);
  tools.appendChild(button("stream-copy", "Copy", "Copy the stream's text", copyStream));
  tools.appendChild(button("stream-download", "Download", "Download the stream's text", downloadStream));
  var view = document.createElement("div");
  view.id = "stream-rows";
  view.className = "stream-view";
  view.tabIndex = 0;
  view.setAttribute("aria-label", "The calls, one a row; a click on a triangle's row steps to it");
  var space = document.createElement("div");
  space.className = "stream-space";
  space.setAttribute("role", "list");
  view.appendChild(space);
  view.addEventListener("scroll", askRefresh);
  view.addEventListener("click", function (event) {
    var row = event.target.closest(".stream-row");
    if (!row) return;
    var triangle = triangleOfRow(Number(row.dataset.row));
    if (triangle > 0) setStep(triangle);
  });
  section.appendChild(heading);
  section.appendChild(commands);
  section.appendChild(tools);
  section.appendChild(view);
  section.hidden = false;
  pane = { section: section, commands: commands, decimals: decimals, view: view, space: space, rows: [] };
  onStepChange(function (stepShownNow, count) {
    // a step moved among the same triangles: a new shape or new counts keep the pane where it is
    if (shown.step && shown.step.count === count && shown.step.shown !== stepShownNow) shown.stepMoved = true;
    shown.step = { shown: stepShownNow, count: count };
    askRefresh();
  });
  new ResizeObserver(askRefresh).observe(view);
  expose("streamFile", streamFile);
  askRefresh();
}

// a setting moved: the pane follows at the next animation frame
export function updateStream() {
  askRefresh();
}

function askRefresh() {
  if (refreshAsked || !pane.view) return;
  refreshAsked = true;
  requestAnimationFrame(refresh);
}

function refresh() {
  refreshAsked = false;
  var commands = streamCommands();
  if (commands.join("\n") !== shown.key) index(commands);
  var step = stepShown();
  var triangles = shown.triangleRows.length / 2;
  shown.marked = step.shown >= 1 && step.shown <= triangles ? step.shown : 0;
  if (shown.stepMoved && shown.marked) bringIntoView(shown.marked);
  shown.stepMoved = false;
  drawRows();
}

// A new stream (shape, counts or passes): where its rows and triangles are, and its commands.
function index(commands) {
  var found = streamIndex();
  shown.key = commands.join("\n");
  shown.commands = commands;
  shown.passRows = found.passRows;
  shown.triangleRows = found.triangleRows;
  shown.rows = found.passRows.reduce(function (sum, rows) { return sum + rows; }, 0);
  pane.space.style.height = shown.rows * kRowHeight + "px";
  pane.space.setAttribute("aria-setsize", String(shown.rows));
  pane.commands.textContent = "";
  if (!commands.length) {
    pane.commands.textContent = "No pass is on: Show Normal, Wire or Fill lists its calls here.";
    return;
  }
  var first = 1;
  commands.forEach(function (command, place) {
    var line = document.createElement("div");
    var code = document.createElement("code");
    code.textContent = command;
    var rows = shown.passRows[place];
    line.appendChild(code);
    line.appendChild(document.createTextNode(rows ? ": lines " + first + "\u2013" + (first + rows - 1) : ": no lines"));
    pane.commands.appendChild(line);
    first += rows;
  });
}

// The triangle a row is part of, from 1; 0 for a row of none (a block's start, a normal line...).
function triangleOfRow(row) {
  var rows = shown.triangleRows;
  var low = 0;
  var high = rows.length / 2 - 1;
  while (low <= high) {
    var middle = (low + high) >> 1;
    if (rows[2 * middle + 1] < row) low = middle + 1;
    else if (rows[2 * middle] > row) high = middle - 1;
    else return middle + 1;
  }
  return 0;
}

// Scrolls so that the triangle's rows are in view, a third of the way down, unless they are.
function bringIntoView(triangle) {
  var top = shown.triangleRows[2 * (triangle - 1)] * kRowHeight;
  var bottom = (shown.triangleRows[2 * (triangle - 1) + 1] + 1) * kRowHeight;
  var view = pane.view;
  if (top >= view.scrollTop && bottom <= view.scrollTop + view.clientHeight) return;
  view.scrollTop = Math.max(0, top - Math.floor(view.clientHeight / 3));
}

function drawRows() {
  var view = pane.view;
  var first = Math.max(0, Math.floor(view.scrollTop / kRowHeight) - kRowsBeyondView);
  var end = Math.min(shown.rows, Math.ceil((view.scrollTop + view.clientHeight) / kRowHeight) + kRowsBeyondView);
  var count = view.clientHeight > 0 ? Math.max(0, end - first) : 0;  // none while the pane is not shown
  var drawing = [shown.key, first, count, pane.decimals.checked, shown.marked].join(" ");
  if (drawing === shown.drawn) return;  // as drawn: a scroll the step made, a resize of no effect
  shown.drawn = drawing;
  var texts = rowsOfPasses(first, count, false);
  var decimals = pane.decimals.checked ? rowsOfPasses(first, count, true) : null;
  while (pane.rows.length < count) pane.rows.push(newRow());
  for (var i = 0; i < pane.rows.length; i++) {
    var row = pane.rows[i];
    if (i >= count) {
      row.element.hidden = true;
      continue;
    }
    var place = first + i;
    var triangle = triangleOfRow(place);
    row.element.hidden = false;
    row.element.dataset.row = String(place);
    row.element.style.top = place * kRowHeight + "px";
    row.element.setAttribute("aria-posinset", String(place + 1));
    row.element.classList.toggle("marked", triangle !== 0 && triangle === shown.marked);
    row.element.classList.toggle("of-triangle", triangle !== 0);
    row.element.title = triangle ? "triangle " + triangle + " of " + shown.triangleRows.length / 2 : "";
    row.number.textContent = String(place + 1);
    row.text.textContent = texts[i];
    row.decimals.textContent = decimals ? decimals[i] : "";
    row.decimals.hidden = !decimals;
  }
}

// Rows [first, first + count) of the pane, each pass asked for the rows it has of them: only
// the passes in view are sent.
function rowsOfPasses(first, count, decimals) {
  var rows = [];
  var passFirst = 0;
  shown.passRows.forEach(function (passRows, place) {
    var from = Math.max(first, passFirst);
    var to = Math.min(first + count, passFirst + passRows);
    if (from < to) rows = rows.concat(streamRows(place, from - passFirst, to - from, decimals));
    passFirst += passRows;
  });
  return rows;
}

function newRow() {
  var element = document.createElement("div");
  element.className = "stream-row";
  element.setAttribute("role", "listitem");
  var number = document.createElement("span");
  number.className = "stream-line";
  var text = document.createElement("span");
  text.className = "stream-call";
  var decimals = document.createElement("span");
  decimals.className = "stream-decimals";
  element.appendChild(number);
  element.appendChild(text);
  element.appendChild(decimals);
  pane.space.appendChild(element);
  return { element: element, number: number, text: text, decimals: decimals };
}

// The pane's text as a file, {name, blob}: "gaveron-sphere-12x8-trace-normals-draw.txt" holds
// the outputs of `gaveron-mesh trace sphere normals 12 8` and `... draw 12 8`, in that order.
function streamFile() {
  var text = streamText();
  if (!text.written) throw new Error("the stream's text could not be written");
  var passes = streamCommands().map(function (command) { return command.split(" ")[3]; });
  var name = downloadName() + "-trace" + passes.map(function (pass) { return "-" + pass; }).join("") + ".txt";
  return { name: name, blob: new Blob(text.pieces, { type: "text/plain" }) };
}

function copyStream() {
  var file = streamFile();
  file.blob.text().then(copyText).then(function () {
    note("stream: " + file.blob.size + " bytes copied");
  }, function (error) {
    logLine("stream: not copied: " + error.message, true);
  });
}

function downloadStream() {
  saveFile(streamFile());
}
