#include "RenderCommand.h"

#include <vector>

#include "OutputRules.h"
#include "PictureApart.h"
#include "PictureCheck.h"

const char* const kRenderSummary =
    "draws the picture the viewer's canvas shows for the panel settings given, without a display (Mesa's "
    "offscreen GL), and writes it as PNG; with --color-by, what the colours mean is printed beside a file and kept "
    "in it as its description";

RenderRequest pictureRequest(const MeshRequest& request) {
    RenderRequest picture = request.picture;
    picture.shape = request.shape->type;
    picture.segmentsX = request.segmentsX;
    picture.segmentsY = request.segmentsY;
    return picture;
}

std::string renderPicture(const MeshRequest& request, std::FILE* out) {
    const RenderRequest picture = pictureRequest(request);
    std::vector<unsigned char> png;
    std::string caption;
    std::string error = drawPictureApart(picture, png, caption);
    if (!error.empty()) return error;
    error = pictureProblem(png, picture.width, picture.height);
    if (!error.empty()) return error;
    std::fwrite(png.data(), 1, png.size(), out);  // a failed write is found at commit

    // What the colours mean, beside a picture file (the file holds it too); a picture going to a
    // stream, a pipe or a device leaves standard output to it. A caption that cannot be written
    // fails the command like any other write.
    if (caption.empty() || !request.outputIsFile) return "";
    return writeToStandardOutput(request.outputPath + ": " + caption + "\n");
}
