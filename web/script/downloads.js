// The downloads: the shown primitive in each of the export library's formats, and the canvas's picture.
import { logLine, note } from "./log.js";
import { canvas, download, downloadFormats as formatLines, downloadName, expose } from "./wasm.js";

var extras = document.getElementById("extras");

// {extension, mediaType, command} in the program's order: a button a format of its table, the
// command gaveron-mesh's that writes the same file
var downloadFormats = [];

// The shown primitive's file in the format with that extension, as gaveron-mesh writes it
// (with the normal lines while "Show Normal" is on, in the formats that keep them), or the
// canvas's picture as a PNG: a Promise of {name, blob}. A package format's parts come from the
// program a part at a time and are zipped here with JSZip, each deflated, dated as the command
// dates them.
export function downloadFile(extension) {
  var name = downloadName() + "." + extension;
  if (extension === "png") {
    return new Promise(function (resolve, reject) {
      canvas().toBlob(function (blob) {
        if (blob) resolve({ name: name, blob: blob }); else reject(new Error("the canvas gave no picture"));
      }, "image/png");
    });
  }
  var index = downloadFormats.findIndex(function (format) { return format.extension === extension; });
  if (index < 0) return Promise.reject(new Error("no download of '" + extension + "'"));
  var mediaType = downloadFormats[index].mediaType;
  var file = download(index);
  if (!file.written) return Promise.reject(new Error("the " + extension.toUpperCase() + " file could not be written"));
  if (!file.parts.length) return Promise.resolve({ name: name, blob: new Blob(file.pieces, { type: mediaType }) });
  var zip = new JSZip();
  file.parts.forEach(function (part) {
    zip.file(part.name, new Blob(part.pieces), { date: new Date(1980, 0, 1), createFolders: false });
  });
  return zip.generateAsync({ type: "blob", mimeType: mediaType, compression: "DEFLATE" }).then(function (blob) {
    return { name: name, blob: blob };
  });
}

// Hands a file, {name, blob}, to the browser to save, with a line in the log.
export function saveFile(file) {
  var link = document.createElement("a");
  link.href = URL.createObjectURL(file.blob);
  link.download = file.name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  note("download: " + file.name + ", " + file.blob.size + " bytes");
}

export function buildDownloads() {
  downloadFormats = formatLines().map(function (line) {
    var words = line.split(" ");
    return { extension: words[0], mediaType: words[1], command: words[2] };
  });
  expose("downloadFormats", downloadFormats);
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
      downloadFile(extension).then(saveFile, function (error) {
        console.error(error.message);
        logLine("download: " + error.message, true);
      });
    });
    fieldset.appendChild(button);
  });
  extras.appendChild(fieldset);
}
