// The step-through: the surface's first k triangles as sent, on a slider that follows its count.
import { colouringChoice } from "./colouring.js";
import { showTriangles as showFirstTriangles, surfaceTriangles } from "./wasm.js";

var extras = document.getElementById("extras");
var step = {};
var stepListeners = [];

// what hears of every step shown: listener(shown, count), after the program was told
export function onStepChange(listener) {
  stepListeners.push(listener);
}

// the step the slider shows: shown of count triangles
export function stepShown() {
  return step.input ? { shown: Number(step.input.value), count: Number(step.input.max) } : { shown: 0, count: 0 };
}

// shows the first k triangles (k past the count: all of them), as a move of the slider does
export function setStep(k) {
  if (!step.input) return;
  var count = Number(step.input.max);
  step.input.value = String(Math.max(0, Math.min(count, Math.floor(k))));
  showTriangles();
}

export function buildStepThrough() {
  var fieldset = document.createElement("fieldset");
  fieldset.id = "step-through";
  var legend = document.createElement("legend");
  legend.textContent = "Step through";
  fieldset.appendChild(legend);
  fieldset.appendChild(colouringChoice());
  var caption = document.createElement("label");
  caption.className = "caption";
  caption.htmlFor = "triangles";
  caption.textContent = "Triangles";
  var input = document.createElement("input");
  input.type = "range";
  input.id = "triangles";
  input.min = "0";
  input.step = "1";
  var output = document.createElement("output");
  output.htmlFor = "triangles";
  output.id = "triangles-shown";
  input.addEventListener("input", function () { showTriangles(); });
  var row = document.createElement("div");
  row.className = "slider";
  row.appendChild(input);
  fieldset.appendChild(caption);
  fieldset.appendChild(row);
  fieldset.appendChild(output);
  extras.appendChild(fieldset);
  step.input = input;
  step.output = output;
  step.all = true;
  updateStepThrough();
}

function showTriangles() {
  var count = Number(step.input.max);
  var shown = Number(step.input.value);
  step.all = shown === count;
  showFirstTriangles(step.all ? -1 : shown);
  step.output.textContent = shown + " of " + count;
  for (var i = 0; i < stepListeners.length; i++) stepListeners[i](shown, count);
}

// the surface's count follows the shape and the segment counts; all of it stays all
export function updateStepThrough() {
  if (!step.input) return;
  var count = surfaceTriangles();
  step.input.max = String(count);
  if (step.all || Number(step.input.value) > count) step.input.value = String(count);
  showTriangles();
}
