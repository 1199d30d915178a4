// Set before the runtime starts: where the program's trace lines go and what runs once it is
// ready. The page's own script (page.js) fills in the rest.
var Module = typeof Module !== "undefined" ? Module : {};
Module.canvas = document.getElementById("canvas");
// the program's standard output, line by line: the trace lines the viewer prints
Module.print = function (line) {
  console.log(line);
  if (Module.logLine) Module.logLine(line, false);
};
Module.printErr = function (line) {
  console.error(line);
  if (Module.logLine) Module.logLine(line, true);
};
