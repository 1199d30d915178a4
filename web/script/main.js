// The page's start: each part set up as the script loads, and built once the program is ready.
//
// The panel, the step-through and the downloads are built from what the program says of itself
// once its runtime is ready. Each control calls the program, which prints the viewer's trace
// line and draws the next frame; the address's fragment follows the panel, and a link sets the
// panel when opened.
import { redrawOnResize } from "./canvas.js";
import { checkColouring } from "./colouring.js";
import { buildDownloads, downloadFile } from "./downloads.js";
import { traceKeys } from "./keys.js";
import { applyLink, linkTo, updateLink, writePendingLink } from "./link.js";
import { logLine } from "./log.js";
import { afterEachMove, buildPanel, panelSettings } from "./panel.js";
import { buildStepThrough, updateStepThrough } from "./step_through.js";
import { expose, panelDescription, whenReady } from "./wasm.js";

// the program's trace lines (page-pre.js's print and printErr) go to the log
expose("logLine", logLine);
expose("downloadFile", downloadFile);
traceKeys();

// after a control moves, in this order
afterEachMove(updateLink);
afterEachMove(updateStepThrough);
afterEachMove(checkColouring);

whenReady(function () {
  var description = panelDescription();
  expose("panelDescription", description);
  buildPanel(description);
  buildStepThrough();
  buildDownloads();
  linkTo(panelSettings());
  redrawOnResize();
  window.addEventListener("pagehide", writePendingLink);
  // the link is followed once the first frame is drawn, as a person moves the viewer's
  // controls once its window shows
  requestAnimationFrame(function () {
    requestAnimationFrame(function () {
      applyLink();
      window.addEventListener("hashchange", applyLink);
      document.body.setAttribute("data-ready", "1");
    });
  });
});
