#include "RenderCommand.h"

#include <vector>

#include <sys/stat.h>

#include "OffscreenPicture.h"

const char* const kRenderSummary =
    "draws the picture the viewer's canvas shows for the panel settings given, without a display (Mesa's "
    "offscreen GL), and writes it as PNG; with --color-by, what the colours mean is printed beside a file and kept "
    "in it as its description";

namespace {

// A picture file named by -o, rather than standard output, a pipe or a device.
bool isNamedFile(const std::string& path) {
    if (path.empty() || path == "-") return false;
    struct stat status {};
    return stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode);  // new, or replaced
}

}  // namespace

RenderRequest pictureRequest(const MeshRequest& request) {
    RenderRequest picture = request.picture;
    picture.shape = request.shape->type;
    picture.segmentsX = request.segmentsX;
    picture.segmentsY = request.segmentsY;
    return picture;
}

std::string renderPicture(const MeshRequest& request, std::FILE* out) {
    std::vector<unsigned char> png;
    std::string caption;
    std::string error = drawOffscreenPicture(pictureRequest(request), png, caption);
    if (!error.empty()) return error;
    std::fwrite(png.data(), 1, png.size(), out);  // a failed write is found at commit

    // What the colours mean, beside a picture file (the file holds it too); a picture going to a
    // pipe or a device leaves standard output to it.
    if (!caption.empty() && isNamedFile(request.outputPath))
        std::printf("%s: %s\n", request.outputPath.c_str(), caption.c_str());
    return "";
}
