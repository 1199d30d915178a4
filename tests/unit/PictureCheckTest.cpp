// What gaveron-mesh takes as render's picture: the frame of a PNG of the asked size.
// The picture is drawn in gaveron-mesh's own process, so these are all the bytes the check is
// ever shown: the plain refusals and the frames that look nearly right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureCheck.h"

namespace {

using Bytes = std::vector<unsigned char>;

const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const Bytes kEnd = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};

Bytes bigEndian(unsigned value) {
    return {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A chunk with a CRC of zeros: the check reads the frame, not the CRCs.
Bytes chunk(const std::string& type, const Bytes& data) {
    return joined({bigEndian(static_cast<unsigned>(data.size())), Bytes(type.begin(), type.end()), data, Bytes(4, 0)});
}

Bytes header(unsigned width, unsigned height) {
    return chunk("IHDR", joined({bigEndian(width), bigEndian(height), {8, 2, 0, 0, 0}}));
}

}  // namespace

TEST(PictureCheck, OnlyTheFrameOfAPngOfTheAskedSizeIsTaken) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::string problem;
        int width = 640;
        int height = 580;
    };
    const std::string noHeader = "the renderer's PNG has no header (IHDR) after its signature";
    const Bytes whole = header(640, 580);
    const Case cases[] = {
        {"a whole frame", joined({kSignature, header(640, 580), chunk("IDAT", {1, 2, 3}), kEnd}), ""},
        {"the smallest picture", joined({kSignature, header(1, 1), kEnd}), "", 1, 1},
        {"a frame with no pixel data", joined({kSignature, header(640, 580), kEnd}), ""},
        {"text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '\n'},
         "the renderer's output is not a PNG (14 bytes without its signature)"},
        {"nothing", Bytes{}, "the renderer's output is not a PNG (0 bytes without its signature)"},
        {"the signature only", kSignature, noHeader},
        {"cut short before the end chunk", joined({kSignature, header(640, 580)}),
         "the renderer's PNG does not end with its end chunk (IEND)"},
        // note: another chunk first is not a PNG, whatever follows
        {"text before the header", joined({kSignature, chunk("tEXt", {'a'}), header(640, 580), kEnd}), noHeader},
        {"a header of the wrong length", joined({kSignature, chunk("IHDR", Bytes(14, 0)), kEnd}), noHeader},
        {"cut inside the header", joined({kSignature, Bytes(whole.begin(), whole.begin() + 20)}), noHeader},
        // note: a width with its top bit set must not read as a negative number that matches
        {"a width of 2^31 + 640", joined({kSignature, header(0x80000280u, 580), kEnd}),
         "the renderer's picture is 2147484288x580, not the 640x580 asked for"},
        {"the sides swapped", joined({kSignature, header(580, 640), kEnd}),
         "the renderer's picture is 580x640, not the 640x580 asked for"},
        {"no end chunk", joined({kSignature, header(640, 580), chunk("IDAT", {1})}),
         "the renderer's PNG does not end with its end chunk (IEND)"},
        {"bytes after the end", joined({kSignature, header(640, 580), kEnd, {'\n'}}),
         "the renderer's PNG does not end with its end chunk (IEND)"},
    };
    for (const Case& picture : cases) {
        SCOPED_TRACE(picture.what);
        EXPECT_EQ(pictureProblem(picture.bytes, picture.width, picture.height), picture.problem);
    }
}
