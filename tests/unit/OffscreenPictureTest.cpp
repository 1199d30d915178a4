// A request's picture drawn in this process and written as PNG: its size and caption, and a
// request the check refuses, which writes nothing.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "OffscreenPicture.h"

namespace {

struct Written {
    std::string error;
    std::string caption;
    std::vector<unsigned char> bytes;
};

Written draw(const RenderRequest& request) {
    Written out;
    out.error = drawOffscreenPicture(request, out.bytes, out.caption);
    return out;
}

}  // namespace

TEST(OffscreenPicture, APictureHasTheSizeAskedAndACaptionOnlyWhenColoured) {
    struct Case {
        const char* colouring;  // nullptr: the canvas's lit grey
        int width, height;
        const char* inCaption;  // "" for no caption at all
    };
    // note: a torus of 3 x 4 sends 3 * 4 cells of two triangles each
    const Case cases[] = {{nullptr, 17, 9, ""}, {"order", 5, 33, "of 24 triangles."}, {"facing", 1, 1, "orange"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colouring ? c.colouring : "lighting");
        RenderRequest request;
        request.shape = SHAPE_TORUS;
        request.segmentsX = 3;
        request.segmentsY = 4;
        request.width = c.width;
        request.height = c.height;
        request.colouring = c.colouring ? colouringNamed(c.colouring) : nullptr;
        const Written written = draw(request);
        ASSERT_EQ(written.error, "");
        if (*c.inCaption) {
            EXPECT_NE(written.caption.find(c.inCaption), std::string::npos) << written.caption;
        } else {
            EXPECT_EQ(written.caption, "");
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, written.bytes.data(), written.bytes.size()))
            << image.message;
        EXPECT_EQ(image.width, static_cast<png_uint_32>(c.width));
        EXPECT_EQ(image.height, static_cast<png_uint_32>(c.height));
        png_image_free(&image);
    }
}

TEST(OffscreenPicture, ARequestTheCheckRefusesDrawsAndWritesNothing) {
    RenderRequest request;
    request.colouring = colouringNamed("order");
    request.settings.smooth = true;
    const Written written = draw(request);
    EXPECT_EQ(written.error, "--color-by order draws every triangle flat: it does not go with --smooth");
    EXPECT_EQ(written.caption, "");
    EXPECT_TRUE(written.bytes.empty());
}
