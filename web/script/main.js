// The page's start: each part set up as the script loads, and built once the program is ready.
//
// The panel, the step-through and the downloads are built from what the program says of itself
// once its runtime is ready. Each control calls the program, which prints the viewer's trace
// line and draws the next frame; the address's fragment follows the panel, and a link sets the
// panel when opened.
import { fitDrawingBufferToBox, redrawOnResize } from "./canvas.js";
import { checkColouring, showLegend } from "./colouring.js";
import { buildDownloads, downloadFile } from "./downloads.js";
import { buildStats, updateStats } from "./figures.js";
import { handsOnCanvas } from "./hands.js";
import { buildInspector, inspectorSettings, refreshInspector } from "./inspector.js";
import { traceKeys } from "./keys.js";
import { applyLink, linkTo, updateLink, writePendingLink } from "./link.js";
import { buildLinkCopy } from "./link_copy.js";
import { buildLogClear, logLine } from "./log.js";
import { afterEachMove, buildPanel, panelSettings } from "./panel.js";
import { buildPlot } from "./plot.js";
import { buildSecondView, secondViewSettings } from "./second_view.js";
import { buildStepThrough, updateStepThrough } from "./step_through.js";
import { buildStepping, steppingLinkSettings } from "./stepping.js";
import { buildStream, updateStream } from "./stream.js";
import { buildViewSize } from "./view_size.js";
import { expose, panelDescription, whenReady } from "./wasm.js";

// the program's trace lines (page-pre.js's print and printErr) go to the log
expose("logLine", logLine);
expose("downloadFile", downloadFile);
traceKeys();
buildLogClear();

// after a control moves, in this order
afterEachMove(updateLink);
afterEachMove(updateStepThrough);
afterEachMove(checkColouring);
afterEachMove(updateStream);
afterEachMove(refreshInspector);
afterEachMove(showLegend);
afterEachMove(updateStats);

whenReady(function () {
  var description = panelDescription();
  expose("panelDescription", description);
  buildPanel(description);
  buildStepThrough();
  buildStepping();
  buildDownloads();
  buildViewSize();
  handsOnCanvas();
  buildLinkCopy();
  buildStream();
  buildInspector();
  buildStats(panelSettings());
  buildSecondView(description);
  // the triangle after the panel, its number judged on the surface the panel's settings make, and
  // the step after the triangle, which selecting a triangle moves
  linkTo(panelSettings().concat(secondViewSettings(), inspectorSettings(), steppingLinkSettings()));
  redrawOnResize();
  // once every part is built, so the canvas's box is where the page lays it out
  fitDrawingBufferToBox();
  window.addEventListener("pagehide", writePendingLink);
  // the link is followed once the first frame is drawn, as a person moves the viewer's
  // controls once its window shows
  requestAnimationFrame(function () {
    requestAnimationFrame(function () {
      applyLink();
      window.addEventListener("hashchange", applyLink);
      // the plot's figures are worked out once the view the link asks for is set, after the first frame
      buildPlot(description);
      document.body.setAttribute("data-ready", "1");
    });
  });
});
