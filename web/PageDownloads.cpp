// The page's downloads of what it shows: the selected primitive at the panel's counts as
// gaveron-mesh writes it, in every format of the export library's table, by the same writers
// compiled in. A file is handed to the page's
// script in pieces as the writer's buffer fills, so the wasm's memory holds no whole file; the
// script makes the pieces into one Blob. A package format's parts (3MF's) are handed over the
// same way, a part at a time, and the script zips them with its zip library (JSZip): the parts are
// the command's, the archive around them the library's. The picture (PNG) is the script's, read
// off the canvas.
#include <emscripten/emscripten.h>

#include <cstdio>  // fopencookie: em++, as g++, defines _GNU_SOURCE for C++
#include <string>

#include "Formats.h"
#include "PackageParts.h"
#include "PageCanvas.h"
#include "PrimitiveCatalog.h"

// Appends size bytes at bytes to the download the script is collecting.
EM_JS(void, gaveron_download_piece, (const char* bytes, int size),
      { Module.downloadPieces.push(HEAPU8.slice(bytes, bytes + size)); });

// Starts a part of the package the script is collecting, named name; its bytes follow as pieces.
EM_JS(void, gaveron_download_part, (const char* name),
      { Module.downloadParts.push({name : UTF8ToString(name), pieces : []}); });

// Appends size bytes at bytes to the part started last.
EM_JS(void, gaveron_download_part_piece, (const char* bytes, int size),
      { Module.downloadParts[Module.downloadParts.length - 1].pieces.push(HEAPU8.slice(bytes, bytes + size)); });

namespace {

ssize_t handOn(void*, const char* bytes, size_t size) {
    gaveron_download_piece(bytes, static_cast<int>(size));
    return static_cast<ssize_t>(size);
}

}  // namespace

// The page's package: its parts handed to the script, a piece at a time, for its zip library;
// nothing goes to out.
std::string writePackage(const std::vector<PackagePart*>& parts, OutputBuffer& /*out*/) {
    std::string piece;
    for (PackagePart* part : parts) {
        gaveron_download_part(part->name());
        part->start();
        while (part->next(piece)) gaveron_download_part_piece(piece.data(), static_cast<int>(piece.size()));
    }
    return "";
}

extern "C" {

// The formats, one a line: "EXTENSION MEDIA-TYPE COMMAND", in the order gaveron_download numbers
// them; COMMAND is gaveron-mesh's that writes the same file.
EMSCRIPTEN_KEEPALIVE const char* gaveron_download_formats() {
    static const std::string text = [] {
        std::string lines;
        for (const MeshFormat& format : kMeshFormats)
            lines += std::string(format.extension) + " " + format.mediaType + " " + format.name + "\n";
        return lines;
    }();
    return text.c_str();
}

// The file's name without its extension: "gaveron-sphere-16x12".
EMSCRIPTEN_KEEPALIVE const char* gaveron_download_name() {
    static char text[64];
    const PageCanvas& canvas = pageCanvas();
    std::snprintf(text, sizeof text, "gaveron-%s-%dx%d", primitiveKindOf(canvas.shapeType())->name, canvas.segmentsX,
                  canvas.segmentsY);
    return text;
}

// Writes the shown primitive in the format at that place into Module.downloadPieces, with the
// normal lines while "Show Normal" is on (in the formats that keep them, as `gaveron-mesh obj|gltf
// --normals` adds them): 1 when written, 0 when the writer refused (its reason on standard error)
// or there is no such format.
EMSCRIPTEN_KEEPALIVE int gaveron_download(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kMeshFormats.size()) return 0;
    PageCanvas& canvas = pageCanvas();
    const PrimitiveKind& kind = *primitiveKindOf(canvas.shapeType());
    const ShapeSource source(kind.in(canvas.primitives()), kind, canvas.segmentsX, canvas.segmentsY);
    std::FILE* pieces = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, handOn, nullptr, nullptr});
    if (pieces == nullptr) return 0;
    std::string error;
    bool written = false;
    {
        OutputBuffer out(pieces);
        ExportOptions options;
        options.normalLines = canvas.settings.normals;
        WeldOutcome weld;
        error = kMeshFormats.rows[index].write(source, options, out, weld);
        written = out.flush();
    }
    std::fclose(pieces);
    if (!error.empty()) std::fprintf(stderr, "download: %s\n", error.c_str());
    return written && error.empty() ? 1 : 0;
}

}  // extern "C"
