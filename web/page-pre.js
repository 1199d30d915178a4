// Set before the runtime starts: where the program's trace lines go and what runs once it is
// ready. The page's own script (script/, bundled after the runtime) fills in the rest.
var Module = typeof Module !== "undefined" ? Module : {};
Module.canvas = document.getElementById("canvas");
// Opened as a file, the browser refuses to fetch the wasm beside the page: say so on the page,
// which would otherwise stay a dark canvas with an empty log.
if (location.protocol === "file:") {
  (function () {
    var notice = document.getElementById("not-served");
    notice.hidden = false;
    console.error(notice.textContent.replace(/\s+/g, " "));
  })();
}
// the program's standard output, line by line: the trace lines the viewer prints
Module.print = function (line) {
  console.log(line);
  if (Module.logLine) Module.logLine(line, false);
};
Module.printErr = function (line) {
  console.error(line);
  if (Module.logLine) Module.logLine(line, true);
};
