// The page's panel and log, built from the program's own description of its panel once the
// runtime is ready. Each control calls the program, which prints the viewer's trace line.
(function () {
  "use strict";
  var log = document.getElementById("log");
  var panel = document.getElementById("panel");

  Module.logLine = function (line, isError) {
    var entry = document.createElement("div");
    entry.textContent = line;
    if (isError) entry.className = "error";
    log.appendChild(entry);
    log.scrollTop = log.scrollHeight;
  };

  function control(id, value) {
    Module._gaveron_control(id, value);
  }

  // a slider's shown value as the viewer shows it: whole numbers for whole steps
  function shown(spec, value) {
    return spec.step ? String(Math.trunc(value)) : Number(value).toFixed(3);
  }

  function addCheck(fieldset, spec) {
    var label = document.createElement("label");
    var input = document.createElement("input");
    input.type = "checkbox";
    input.id = "control-" + spec.id;
    input.checked = spec.first !== 0;
    input.addEventListener("change", function () { control(spec.id, input.checked ? 1 : 0); });
    label.appendChild(input);
    label.appendChild(document.createTextNode(" " + spec.label));
    fieldset.appendChild(label);
  }

  function addRadio(fieldset, spec) {
    var label = document.createElement("label");
    var input = document.createElement("input");
    input.type = "radio";
    input.name = "shape";
    input.id = "control-" + spec.id;
    input.value = String(spec.shape);
    input.checked = spec.first !== 0;
    input.addEventListener("change", function () { if (input.checked) control(spec.id, 1); });
    label.appendChild(input);
    label.appendChild(document.createTextNode(" " + spec.label));
    fieldset.appendChild(label);
  }

  function addSlider(fieldset, spec) {
    var id = "control-" + spec.id;
    var caption = document.createElement("label");
    caption.className = "caption";
    caption.htmlFor = id;
    caption.textContent = spec.label;
    var row = document.createElement("div");
    row.className = "slider";
    var input = document.createElement("input");
    input.type = "range";
    input.id = id;
    input.min = String(spec.min);
    input.max = String(spec.max);
    // a continuous slider: any value, and the arrow keys move it by a hundredth of its range
    input.step = spec.step ? String(spec.step) : "any";
    input.value = String(spec.first);
    var output = document.createElement("output");
    output.htmlFor = id;
    output.textContent = shown(spec, spec.first);
    var last = Number(input.value);
    function moved() {
      var value = Number(input.value);
      output.textContent = shown(spec, value);
      if (value === last) return;
      last = value;
      control(spec.id, value);
    }
    input.addEventListener("input", moved);
    if (!spec.step) {
      input.addEventListener("keydown", function (event) {
        var direction = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1 }[event.key];
        if (!direction) return;
        event.preventDefault();
        var next = Math.min(spec.max, Math.max(spec.min, last + direction * (spec.max - spec.min) / 100));
        input.value = String(next);
        moved();
      });
    }
    row.appendChild(input);
    row.appendChild(output);
    fieldset.appendChild(caption);
    fieldset.appendChild(row);
  }

  var builders = { check: addCheck, radio: addRadio, slider: addSlider };

  function buildPanel() {
    var description = JSON.parse(UTF8ToString(Module._gaveron_panel_description()));
    description.sections.forEach(function (section) {
      var fieldset = document.createElement("fieldset");
      var legend = document.createElement("legend");
      legend.textContent = section.label;
      fieldset.appendChild(legend);
      section.controls.forEach(function (spec) {
        var build = builders[spec.kind];
        if (!build) throw new Error("the panel has a control of an unknown kind: " + spec.kind);
        build(fieldset, spec);
      });
      panel.appendChild(fieldset);
    });
    return description;
  }

  Module.canvas.addEventListener("keyup", function (event) {
    // the key's character, as the viewer prints the key it is told of
    if (event.key.length === 1) Module._gaveron_key_released(event.key.toLowerCase().charCodeAt(0));
  });

  var previous = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (previous) previous();
    Module.panelDescription = buildPanel();
    document.body.setAttribute("data-ready", "1");
  };
})();
