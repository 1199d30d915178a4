// The page's panel, log, link, step-through and downloads, built from the program's own description of its
// panel once the runtime is ready. Each control calls the program, which prints the viewer's
// trace line and draws the next frame; the address's fragment follows the panel, and a link sets
// the panel when opened.
(function () {
  "use strict";
  var log = document.getElementById("log");
  var panel = document.getElementById("panel");
  var extras = document.getElementById("extras");
  var controls = [];  // {described, key, read(), write(value)} in the panel's order

  // ---- the log: its newest lines, the first saying how many earlier ones were dropped ----

  var kLogLines = 500;
  var droppedCount = 0;
  var droppedLine = null;  // the log's first line once it has dropped some
  var scrollAsked = false;

  // A line costs the same however long the log has grown: the oldest line goes as a new one
  // comes, and the log is scrolled to its end once a frame, not once a line (each scroll lays
  // the whole log out).
  Module.logLine = function (line, isError) {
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
  };

  // a line of the page's own, in the log and on the console
  function note(line) {
    console.log(line);
    Module.logLine(line, false);
  }

  // ---- the panel ----

  function shown(described, value) {
    return described.step ? String(Math.trunc(value)) : Number(value).toFixed(3);
  }

  function moved(entry, value) {
    Module._gaveron_control(entry.described.id, value);
    updateLink();
    updateStepThrough();
    checkColouring();
  }

  function labelled(fieldset, input, text) {
    var label = document.createElement("label");
    label.appendChild(input);
    label.appendChild(document.createTextNode(" " + text));
    fieldset.appendChild(label);
  }

  function addCheck(fieldset, described, entry) {
    var input = document.createElement("input");
    input.type = "checkbox";
    input.id = "control-" + described.id;
    input.checked = described.first !== 0;
    input.addEventListener("change", function () { moved(entry, input.checked ? 1 : 0); });
    labelled(fieldset, input, described.label);
    entry.key = described.label.toLowerCase().replace(/\s+/g, "-");
    entry.read = function () { return input.checked ? "1" : "0"; };
    entry.parse = function (text) { return text === "0" || text === "1" ? Number(text) : null; };
    entry.write = function (value) { input.checked = value !== 0; moved(entry, value); };
  }

  function addRadio(fieldset, described, entry) {
    var input = document.createElement("input");
    input.type = "radio";
    input.name = "shape";
    input.id = "control-" + described.id;
    input.checked = described.first !== 0;
    input.addEventListener("change", function () { if (input.checked) moved(entry, 1); });
    labelled(fieldset, input, described.label);
    entry.key = "shape";  // one setting for the five buttons
    entry.input = input;
  }

  function addSlider(fieldset, described, entry) {
    var id = "control-" + described.id;
    var caption = document.createElement("label");
    caption.className = "caption";
    caption.htmlFor = id;
    caption.textContent = described.label;
    var row = document.createElement("div");
    row.className = "slider";
    var input = document.createElement("input");
    input.type = "range";
    input.id = id;
    input.min = String(described.min);
    input.max = String(described.max);
    // a continuous slider: any value, and the arrow keys move it by a hundredth of its range
    input.step = described.step ? String(described.step) : "any";
    input.value = String(described.first);
    var output = document.createElement("output");
    output.htmlFor = id;
    output.textContent = shown(described, described.first);
    var last = Number(input.value);
    function changed() {
      var value = Number(input.value);
      output.textContent = shown(described, value);
      if (value === last) return;
      last = value;
      moved(entry, value);
    }
    input.addEventListener("input", changed);
    if (!described.step) {
      input.addEventListener("keydown", function (event) {
        var direction = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1 }[event.key];
        if (!direction) return;
        event.preventDefault();
        input.value = String(Math.min(described.max, Math.max(described.min, last + direction * (described.max - described.min) / 100)));
        changed();
      });
    }
    row.appendChild(input);
    row.appendChild(output);
    fieldset.appendChild(caption);
    fieldset.appendChild(row);
    entry.key = described.label.toLowerCase();
    entry.read = function () { return String(last); };
    // judged as written, before any rounding: 59.999999999999999999 is not 60, nor
    // 0.0999999999999999999 the least scale
    var low = decimal(String(described.min));
    var high = decimal(String(described.max));
    if (!low || !high) throw new Error("the panel has a slider whose range is not two decimals: " + described.label);
    entry.parse = function (text) {
      var written = decimal(text);
      if (!written || compareDecimals(written, low) < 0 || compareDecimals(written, high) > 0) return null;
      if (described.step && written.fraction !== "") return null;
      return Number(text);
    };
    entry.write = function (value) { input.value = String(value); changed(); };
  }

  var builders = { check: addCheck, radio: addRadio, slider: addSlider };

  // A decimal as written (-?digits, .digits optional) in parts without the zeros that do not
  // count, or null; -0 is 0.
  function decimal(text) {
    var match = /^(-?)([0-9]+)(?:\.([0-9]+))?$/.exec(text);
    if (!match) return null;
    var whole = match[2].replace(/^0+(?=[0-9])/, "");
    var fraction = (match[3] || "").replace(/0+$/, "");
    return { negative: match[1] === "-" && (whole !== "0" || fraction !== ""), whole: whole, fraction: fraction };
  }

  // -1, 0 or 1 as a is below, equal to or above b, exactly, however many digits they have.
  function compareDecimals(a, b) {
    if (a.negative !== b.negative) return a.negative ? -1 : 1;
    var sign = a.negative ? -1 : 1;
    if (a.whole.length !== b.whole.length) return a.whole.length < b.whole.length ? -sign : sign;
    if (a.whole !== b.whole) return a.whole < b.whole ? -sign : sign;
    var length = Math.max(a.fraction.length, b.fraction.length);
    var x = a.fraction.padEnd(length, "0");
    var y = b.fraction.padEnd(length, "0");
    return x === y ? 0 : x < y ? -sign : sign;
  }

  function buildPanel(description) {
    description.sections.forEach(function (section) {
      var fieldset = document.createElement("fieldset");
      var legend = document.createElement("legend");
      legend.textContent = section.label;
      fieldset.appendChild(legend);
      section.controls.forEach(function (described) {
        var build = builders[described.kind];
        if (!build) throw new Error("the panel has a control of an unknown kind: " + described.kind);
        var entry = { described: described };
        build(fieldset, described, entry);
        controls.push(entry);
      });
      panel.appendChild(fieldset);
    });
  }

  // ---- the link: every setting in the address's fragment ----

  // The settings: one per check button and slider, and "shape" for the radio buttons, which
  // read, parse and write as one.
  function settings() {
    var list = [];
    var radios = controls.filter(function (entry) { return entry.described.kind === "radio"; });
    var shape = {
      key: "shape",
      label: "Shape",
      first: radios.filter(function (entry) { return entry.described.first !== 0; })[0].described.name,
      read: function () { return radios.filter(function (entry) { return entry.input.checked; })[0].described.name; },
      parse: function (text) {
        return radios.some(function (entry) { return entry.described.name === text; }) ? text : null;
      },
      write: function (name) {
        radios.forEach(function (entry) {
          if (entry.described.name === name) { entry.input.checked = true; moved(entry, 1); }
        });
      },
      same: function (a, b) { return a === b; },
    };
    controls.forEach(function (entry) {
      if (entry.described.kind === "radio") {
        if (entry === radios[0]) list.push(shape);
        return;
      }
      list.push({ key: entry.key, label: entry.described.label, first: entry.described.first, read: entry.read,
                  parse: entry.parse, write: entry.write,
                  same: function (a, b) { return Number(a) === Number(b); } });
    });
    return list;
  }

  var linkSettings = [];
  var applying = false;

  // Chromium drops address changes past about 200 in 10 s: the fragment is written at most once
  // in this many ms, and once more after the last change.
  var kLinkInterval = 250;
  var linkWrittenAt = -Infinity;
  var linkTimer = null;

  function writeLink() {
    linkWrittenAt = performance.now();
    var words = linkSettings.map(function (setting) {
      return setting.key + "=" + encodeURIComponent(setting.read());
    });
    var fragment = "#" + words.join("&");
    if (location.hash !== fragment) history.replaceState(null, "", fragment);
  }

  function updateLink() {
    if (applying || linkTimer !== null) return;  // a write to come takes this change along
    var wait = linkWrittenAt + kLinkInterval - performance.now();
    if (wait <= 0) {
      writeLink();
      return;
    }
    linkTimer = setTimeout(function () {
      linkTimer = null;
      writeLink();
    }, wait);
  }

  // before the page goes (a reload, a link followed): the change not yet written
  function writePendingLink() {
    if (linkTimer === null) return;
    clearTimeout(linkTimer);
    linkTimer = null;
    writeLink();
  }

  // A word of the link as a log line quotes it: a long one cut short, with its length.
  var kQuotedMost = 40;
  function quoted(text) {
    if (text.length <= kQuotedMost) return "'" + text + "'";
    return "'" + text.slice(0, kQuotedMost) + "\u2026' (" + text.length + " characters)";
  }

  // The keys a link names that no setting has are listed up to this many, the rest counted:
  // a line is worth reading, and a long link opens at once.
  var kUnknownKeysNamed = 20;

  // A part of the fragment, percent-decoded; null when it does not decode.
  function decoded(text) {
    try {
      return decodeURIComponent(text);
    } catch (error) {
      return null;
    }
  }

  // Sets the panel from the fragment; a setting missing keeps its value, and so does one whose
  // value is out of range or unreadable, with a line in the log. An empty fragment sets nothing,
  // and the address is written again from the panel.
  function applyLink() {
    var fragment = location.hash.replace(/^#/, "");
    var given = new Map();  // by key as decoded; the last of a key given twice
    fragment.split("&").forEach(function (word) {
      if (!word) return;
      var equals = word.indexOf("=");
      var rawKey = equals < 0 ? word : word.slice(0, equals);
      var raw = equals < 0 ? "" : word.slice(equals + 1);
      var key = decoded(rawKey);
      given.set(key === null ? rawKey : key, { raw: raw, text: decoded(raw) });
    });
    applying = true;
    var known = new Set(linkSettings.map(function (setting) { return setting.key; }));
    var unknown = [];
    given.forEach(function (value, key) {
      if (!known.has(key)) unknown.push(key);
    });
    unknown.slice(0, kUnknownKeysNamed).forEach(function (key) {
      note("link: no setting " + quoted(key) + "; left out");
    });
    if (unknown.length > kUnknownKeysNamed) {
      note("link: " + (unknown.length - kUnknownKeysNamed) + " more keys name no setting; left out");
    }
    linkSettings.forEach(function (setting) {
      if (!given.has(setting.key)) return;
      var text = given.get(setting.key).text;
      var value = text === null ? null : setting.parse(text);
      if (value === null) {
        var kept = setting.read();
        note("link: " + setting.label + " cannot be " + quoted(text === null ? given.get(setting.key).raw : text) +
             "; it keeps its " + (setting.same(kept, setting.first) ? "first value, " + setting.first
                                                                      : "value, " + kept));
        return;
      }
      if (!setting.same(value, setting.read())) setting.write(value);
    });
    applying = false;
    if (linkTimer !== null) clearTimeout(linkTimer);
    linkTimer = null;
    writeLink();
  }

  // ---- step through the emission ----

  var step = {};

  function buildStepThrough() {
    var fieldset = document.createElement("fieldset");
    fieldset.id = "step-through";
    var legend = document.createElement("legend");
    legend.textContent = "Step through";
    fieldset.appendChild(legend);
    var names = UTF8ToString(Module._gaveron_colourings()).split("\n").filter(Boolean);
    var select = document.createElement("select");
    select.id = "colouring";
    names.forEach(function (name, index) {
      var option = document.createElement("option");
      option.value = String(index);
      option.textContent = name;
      select.appendChild(option);
    });
    select.addEventListener("change", function () {
      Module._gaveron_colour_by(Number(select.value));
      checkColouring();
    });
    var colourLabel = document.createElement("label");
    colourLabel.textContent = "Colouring ";
    colourLabel.appendChild(select);
    fieldset.appendChild(colourLabel);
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
    Module._gaveron_show_triangles(step.all ? -1 : shown);
    step.output.textContent = shown + " of " + count;
  }

  // the surface's count follows the shape and the segment counts; all of it stays all
  function updateStepThrough() {
    if (!step.input) return;
    var count = Module._gaveron_surface_triangles();
    step.input.max = String(count);
    if (step.all || Number(step.input.value) > count) step.input.value = String(count);
    showTriangles();
  }

  // A colouring the panel's settings leave out (as render refuses it) says so once, when it
  // starts to be left out.
  var colouringRefusal = "";

  function checkColouring() {
    var refusal = UTF8ToString(Module._gaveron_colouring_refusal());
    if (refusal && refusal !== colouringRefusal) note(refusal);
    colouringRefusal = refusal;
  }

  // ---- downloads of what is shown ----

  // The shown primitive's file in the format with that extension, as gaveron-mesh writes it
  // (with the normal lines while "Show Normal" is on, in the formats that keep them), or the
  // canvas's picture as a PNG: a Promise of {name, blob}. A package format's parts come from the
  // program a part at a time (Module.downloadParts) and are zipped here with JSZip, each deflated,
  // dated as the command dates them.
  Module.downloadFile = function (extension) {
    var name = UTF8ToString(Module._gaveron_download_name()) + "." + extension;
    if (extension === "png") {
      return new Promise(function (resolve, reject) {
        Module.canvas.toBlob(function (blob) {
          if (blob) resolve({ name: name, blob: blob }); else reject(new Error("the canvas gave no picture"));
        }, "image/png");
      });
    }
    var index = downloadFormats.findIndex(function (format) { return format.extension === extension; });
    if (index < 0) return Promise.reject(new Error("no download of '" + extension + "'"));
    var mediaType = downloadFormats[index].mediaType;
    Module.downloadPieces = [];
    Module.downloadParts = [];
    var written = Module._gaveron_download(index);
    var pieces = Module.downloadPieces, parts = Module.downloadParts;
    Module.downloadPieces = [];
    Module.downloadParts = [];
    if (!written) return Promise.reject(new Error("the " + extension.toUpperCase() + " file could not be written"));
    if (!parts.length) return Promise.resolve({ name: name, blob: new Blob(pieces, { type: mediaType }) });
    var zip = new JSZip();
    parts.forEach(function (part) {
      zip.file(part.name, new Blob(part.pieces), { date: new Date(1980, 0, 1), createFolders: false });
    });
    return zip.generateAsync({ type: "blob", mimeType: mediaType, compression: "DEFLATE" }).then(function (blob) {
      return { name: name, blob: blob };
    });
  };

  // {extension, mediaType, command} in the program's order: a button a format of its table, the
  // command gaveron-mesh's that writes the same file
  var downloadFormats = [];

  function buildDownloads() {
    downloadFormats = UTF8ToString(Module._gaveron_download_formats()).split("\n").filter(Boolean).map(function (line) {
      var words = line.split(" ");
      return { extension: words[0], mediaType: words[1], command: words[2] };
    });
    Module.downloadFormats = downloadFormats;
    var fieldset = document.createElement("fieldset");
    fieldset.id = "downloads";
    var legend = document.createElement("legend");
    legend.textContent = "Download";
    fieldset.appendChild(legend);
    downloadFormats.map(function (format) { return format.extension; }).concat(["png"]).forEach(function (extension) {
      var button = document.createElement("button");
      button.type = "button";
      button.id = "download-" + extension;
      button.textContent = extension.toUpperCase();
      button.addEventListener("click", function () {
        Module.downloadFile(extension).then(function (file) {
          var link = document.createElement("a");
          link.href = URL.createObjectURL(file.blob);
          link.download = file.name;
          document.body.appendChild(link);
          link.click();
          link.remove();
          setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
          note("download: " + file.name + ", " + file.blob.size + " bytes");
        }, function (error) {
          console.error(error.message);
          Module.logLine("download: " + error.message, true);
        });
      });
      fieldset.appendChild(button);
    });
    extras.appendChild(fieldset);
  }

  // A key released over the canvas (the pointer on it, or the canvas focused): its place and the
  // character it types unshifted, which the program prints as the viewer prints the key
  // (PageKeys.cpp). The viewer traces the keys released while the pointer is on its canvas,
  // whichever control has the focus. With Shift or AltGr down the browser gives the shifted character;
  // the keyboard's layout, where the browser tells it, gives the key's own.
  var layout = null;
  if (navigator.keyboard && navigator.keyboard.getLayoutMap) {
    navigator.keyboard.getLayoutMap().then(function (map) { layout = map; }, function () {});
  }
  document.addEventListener("keyup", function (event) {
    if (document.activeElement !== Module.canvas && !Module.canvas.matches(":hover")) return;
    var typed = event.key;
    if ((event.shiftKey || event.getModifierState("AltGraph")) && layout && layout.has(event.code)) {
      typed = layout.get(event.code);
    }
    var point = typed.codePointAt(0);
    var single = typed.length === (point > 0xffff ? 2 : 1);
    Module.ccall("gaveron_key_released", null, ["string", "number"],
                 [event.code, single ? typed.toLowerCase().codePointAt(0) : 0]);
  });

  var previous = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (previous) previous();
    Module.panelDescription = JSON.parse(UTF8ToString(Module._gaveron_panel_description()));
    buildPanel(Module.panelDescription);
    buildStepThrough();
    buildDownloads();
    linkSettings = settings();
    // a new size of the canvas's drawing buffer is drawn at once (the context is set up again)
    new MutationObserver(function () { Module._gaveron_draw_on_next_frame(); })
      .observe(Module.canvas, { attributes: true, attributeFilter: ["width", "height"] });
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
  };
})();
