#include "RenderCommand.h"

#include <cstdio>
#include <vector>

#include "OutputRules.h"
#include "PictureApart.h"
#include "PictureCheck.h"

std::string renderPicture(const RenderRequest& picture, const OpenOutput& out) {
    std::vector<unsigned char> png;
    std::string caption;
    std::string error = drawPictureApart(picture, png, caption);
    if (!error.empty()) return error;
    error = pictureProblem(png, picture.width, picture.height);
    if (!error.empty()) return error;
    std::fwrite(png.data(), 1, png.size(), out.stream);  // a failed write is found at commit

    // What the colours mean, beside a picture file (the file holds it too); a picture going to a
    // stream, a pipe or a device leaves standard output to it. A caption that cannot be written
    // fails the command like any other write.
    if (caption.empty() || !out.isFile) return "";
    return writeToStandardOutput(out.path + ": " + caption + "\n");
}
