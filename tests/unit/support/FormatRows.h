#pragma once
// A format's writer as the tests reach it: through its row of the table (Formats.h), by the name
// of its command. A test of one format names it; a row that is gone fails that test.
#include <stdexcept>
#include <string>

#include "Formats.h"

namespace testsupport {

inline const MeshFormat& formatRow(const std::string& name) {
    const MeshFormat* format = meshFormatNamed(name);
    if (format == nullptr) throw std::runtime_error("no format " + name + " in the table");
    return *format;
}

// The format's file of the source, plain or with the normal lines: "" when written.
inline std::string writeFormat(const std::string& name, const MeshSource& source, OutputBuffer& out,
                               bool normalLines = false) {
    ExportOptions options;
    options.normalLines = normalLines;
    WeldOutcome weld;
    return formatRow(name).write(source, options, out, weld);
}

// With the corners shared so; what a weld joined and dropped goes to weld.
inline std::string writeFormat(const std::string& name, const MeshSource& source, const VertexSharing& sharing,
                               bool normalLines, OutputBuffer& out, WeldOutcome& weld) {
    ExportOptions options;
    options.normalLines = normalLines;
    options.sharing = sharing;
    return formatRow(name).write(source, options, out, weld);
}

}  // namespace testsupport
