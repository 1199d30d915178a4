// The request gaveron-mesh hands to the renderer, and the colours of its coloured pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PictureColours.h"
#include "RenderRequest.h"

namespace {

std::uint32_t bits(float value) {
    std::uint32_t out;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

void expectSameRequest(const RenderRequest& a, const RenderRequest& b) {
    EXPECT_EQ(a.shape, b.shape);
    EXPECT_EQ(a.segmentsX, b.segmentsX);
    EXPECT_EQ(a.segmentsY, b.segmentsY);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(bits(a.settings.rotation[axis]), bits(b.settings.rotation[axis]));
    EXPECT_EQ(bits(a.settings.scale), bits(b.settings.scale));
    EXPECT_EQ(a.settings.normals, b.settings.normals);
    EXPECT_EQ(a.settings.wireframe, b.settings.wireframe);
    EXPECT_EQ(a.settings.fill, b.settings.fill);
    EXPECT_EQ(a.settings.smooth, b.settings.smooth);
    EXPECT_EQ(a.colourBy, b.colourBy);
}

RenderRequest torusRequest() {
    RenderRequest request;
    request.shape = SHAPE_TORUS;
    request.segmentsX = 3;
    request.segmentsY = 60;
    request.width = 1;
    request.height = 4096;
    request.settings.rotation = glm::vec3(-359.0f, 0.0f, 45.0f);
    request.settings.scale = 0.1f;
    request.settings.normals = true;
    request.settings.smooth = true;
    request.colourBy = ColourBy::Facing;
    return request;
}

// 8 bits a channel, as a picture stores the colour
std::vector<int> bytesOf(glm::vec3 colour) {
    return {int(std::lround(colour.r * 255.0f)), int(std::lround(colour.g * 255.0f)),
            int(std::lround(colour.b * 255.0f))};
}

}  // namespace

TEST(RenderRequest, WordsNameEverySettingExactly) {
    // note: 359 is 0x1.67p+8, 45 is 0x1.68p+5, and the float nearest 0.1 is 0x1.99999ap-4
    const std::vector<std::string> expected = {"shape=torus",
                                               "segments=3,60",
                                               "size=1x4096",
                                               "rotation=-0x1.67p+8,0x0p+0,0x1.68p+5",
                                               "scale=0x1.99999ap-4",
                                               "normals=1",
                                               "wireframe=0",
                                               "fill=1",
                                               "smooth=1",
                                               "color-by=facing"};
    EXPECT_EQ(requestArguments(torusRequest()), expected);
}

TEST(RenderRequest, WordsReadBackToTheSameRequest) {
    RenderRequest order;
    order.shape = SHAPE_CONE;
    order.settings.scale = 2.0f;
    order.settings.wireframe = true;
    order.colourBy = ColourBy::Order;
    RenderRequest oddScale;  // any float in range survives, not only the decimals people type
    oddScale.settings.scale = std::nextafter(1.0f, 2.0f);
    oddScale.settings.fill = false;
    const RenderRequest cases[] = {RenderRequest(), torusRequest(), order, oddScale};
    for (const RenderRequest& request : cases) {
        std::string error;
        const std::optional<RenderRequest> back = parseRequestArguments(requestArguments(request), error);
        ASSERT_TRUE(back.has_value()) << error;
        expectSameRequest(*back, request);
    }
}

TEST(RenderRequest, TheRendererRefusesWordsItWasNotMeantToGet) {
    const std::vector<std::string> good = requestArguments(torusRequest());
    struct Case {
        std::size_t index;  // the word replaced
        const char* word;
        const char* error;
    };
    const Case cases[] = {
        {0, "shape=teapot", "unreadable settings"},
        {0, "segments=3,60", "expected shape=... as setting 1, got 'segments=3,60'"},
        {1, "segments=2,60", "segment count 2 outside 3 to 60"},
        {1, "segments=3;60", "unreadable settings"},
        {2, "size=0x5", "size outside 1x1 to 4096x4096"},
        {3, "rotation=0x1p-1,0x0p+0,0x0p+0", "rotation outside -359 to 359 whole degrees"},
        {3, "rotation=0x1.68p+8,0x0p+0,0x0p+0", "rotation outside -359 to 359 whole degrees"},
        {3, "rotation=0x0p+0,0x0p+0", "unreadable settings"},
        {4, "scale=0.1", "unreadable settings"},  // no float is 0.1 exactly
        {4, "scale=0x1p+2", "scale outside 0.1 to 2"},
        {4, "scale=nan", "unreadable settings"},
        {5, "normals=2", "unreadable settings"},
        {9, "color-by=rainbow", "unreadable settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<std::string> words = good;
        words[c.index] = c.word;
        std::string error;
        EXPECT_FALSE(parseRequestArguments(words, error).has_value());
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_FALSE(parseRequestArguments({good.begin(), good.end() - 1}, error).has_value());
    EXPECT_EQ(error, "expected 10 settings, got 9");
}

TEST(PictureColours, ViridisReachesItsPublishedColours) {
    // matplotlib's viridis at 0, 0.5 and 1 in 8 bits: #440154, #21918c, #fde725
    EXPECT_EQ(bytesOf(viridis(0.0f)), (std::vector<int>{0x44, 0x01, 0x54}));
    EXPECT_EQ(bytesOf(viridis(0.5f)), (std::vector<int>{0x21, 0x91, 0x8c}));
    EXPECT_EQ(bytesOf(viridis(1.0f)), (std::vector<int>{0xfd, 0xe7, 0x25}));
    // outside 0 to 1, and no number at all, the nearer end
    EXPECT_EQ(viridis(-1.0f), viridis(0.0f));
    EXPECT_EQ(viridis(2.0f), viridis(1.0f));
    EXPECT_EQ(viridis(std::nanf("")), viridis(0.0f));
}

TEST(PictureColours, ViridisGrowsLighterAllTheWay) {
    // a perceptual map's lightness rises with t, so later triangles always look lighter
    float previous = -1.0f;
    for (int k = 0; k <= 200; ++k) {
        const glm::vec3 c = viridis(float(k) / 200.0f);
        const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
        EXPECT_GT(luminance, previous) << "at t = " << k / 200.0;
        previous = luminance;
    }
}

TEST(PictureColours, FirstAndLastTrianglesTakeTheMapsEnds) {
    EXPECT_EQ(orderColour(0, 200), viridis(0.0f));
    EXPECT_EQ(orderColour(199, 200), viridis(1.0f));
    EXPECT_EQ(orderColour(100, 201), viridis(0.5f));
    EXPECT_EQ(orderColour(0, 1), viridis(0.0f));  // one triangle: no division by zero
}

TEST(PictureColours, CaptionsSayWhatTheColoursMean) {
    EXPECT_EQ(colourCaption(ColourBy::Lighting, 7), "");
    const std::string order = colourCaption(ColourBy::Order, 1200);
    EXPECT_NE(order.find("first"), std::string::npos);
    EXPECT_NE(order.find("1200 triangles"), std::string::npos);
    const std::string facing = colourCaption(ColourBy::Facing, 0);
    EXPECT_NE(facing.find(kFrontFaceColour.name), std::string::npos);
    EXPECT_NE(facing.find(kBackFaceColour.name), std::string::npos);
}
