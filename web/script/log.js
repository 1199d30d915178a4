// The log under the canvas: the program's trace lines and the page's own, its newest lines kept.

import { button } from "./button.js";

var log = document.getElementById("log");

var kLogLines = 500;
var droppedCount = 0;
var droppedLine = null;  // the log's first line once it has dropped some
var scrollAsked = false;

// A line costs the same however long the log has grown: the oldest line goes as a new one
// comes, and the log is scrolled to its end once a frame, not once a line (each scroll lays
// the whole log out).
export function logLine(line, isError) {
  var entry = document.createElement("div");
  entry.textContent = line;
  if (isError) entry.className = "error";
  log.appendChild(entry);
  if (log.childElementCount - (droppedLine ? 1 : 0) > kLogLines) {
    if (!droppedLine) {
      droppedLine = document.createElement("div");
      droppedLine.className = "dropped";
      log.insertBefore(droppedLine, log.firstChild);
    }
    log.removeChild(droppedLine.nextSibling);
    ++droppedCount;
    droppedLine.textContent = "(" + droppedCount + (droppedCount === 1 ? " earlier line" : " earlier lines") +
                              " dropped; the console keeps them)";
  }
  if (!scrollAsked) {
    scrollAsked = true;
    requestAnimationFrame(function () {
      scrollAsked = false;
      log.scrollTop = log.scrollHeight;
    });
  }
}

// a line of the page's own, in the log and on the console
export function note(line) {
  console.log(line);
  logLine(line, false);
}

// A button above the log that empties it, the count of lines dropped too.
export function buildLogClear() {
  var clear = button("log-clear", "Clear log", "Clear the log", function () {
    log.textContent = "";
    droppedCount = 0;
    droppedLine = null;
  });
  var bar = document.createElement("div");
  bar.id = "log-bar";
  bar.appendChild(clear);
  log.parentNode.insertBefore(bar, log);
}
