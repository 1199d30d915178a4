// The request a picture is drawn from and its one check, the colourings' table, and the
// colours of the coloured pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Colourings.h"
#include "PictureColours.h"
#include "RenderRequest.h"

namespace {

const Colouring& kOrder = *colouringNamed("order");
const Colouring& kFacing = *colouringNamed("facing");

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
    request.colouring = &kFacing;
    return request;
}

// 8 bits a channel, as a picture stores the colour
std::vector<int> bytesOf(glm::vec3 colour) {
    return {int(std::lround(colour.r * 255.0f)), int(std::lround(colour.g * 255.0f)),
            int(std::lround(colour.b * 255.0f))};
}

}  // namespace

TEST(RenderRequest, TheCheckTakesEveryPictureTheCanvasCanShow) {
    RenderRequest order;
    order.shape = SHAPE_CONE;
    order.settings.scale = 2.0f;
    order.settings.wireframe = true;
    order.colouring = &kOrder;
    RenderRequest oddScale;  // any float in range will do, not only the decimals people type
    oddScale.settings.scale = std::nextafter(1.0f, 2.0f);
    oddScale.settings.fill = false;
    RenderRequest corners;  // every range at its ends
    corners.segmentsX = 60;
    corners.segmentsY = 3;
    corners.width = 4096;
    corners.height = 1;
    corners.settings.rotation = glm::vec3(359.0f, -359.0f, -0.0f);
    const RenderRequest cases[] = {RenderRequest(), torusRequest(), order, oddScale, corners};
    for (const RenderRequest& request : cases) EXPECT_EQ(requestProblem(request), "");
}

TEST(RenderRequest, TheCheckNamesWhatIsWrong) {
    struct Case {
        const char* what;
        void (*change)(RenderRequest&);
        const char* problem;
    };
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"an OBJ_TYPE past the torus", [](RenderRequest& r) { r.shape = static_cast<OBJ_TYPE>(5); },
         "no such primitive"},
        {"a count below the slider", [](RenderRequest& r) { r.segmentsX = 2; }, "segment count 2 outside 3 to 60"},
        {"a count above it", [](RenderRequest& r) { r.segmentsY = 61; }, "segment count 61 outside 3 to 60"},
        {"no width", [](RenderRequest& r) { r.width = 0; }, "size outside 1x1 to 4096x4096"},
        {"too high", [](RenderRequest& r) { r.height = 4097; }, "size outside 1x1 to 4096x4096"},
        {"half a degree", [](RenderRequest& r) { r.settings.rotation.x = 0.5f; },
         "rotation outside -359 to 359 whole degrees"},
        {"a whole turn", [](RenderRequest& r) { r.settings.rotation.y = 360.0f; },
         "rotation outside -359 to 359 whole degrees"},
        {"no number", [](RenderRequest& r) { r.settings.rotation.z = kNaN; },
         "rotation outside -359 to 359 whole degrees"},
        {"an infinite turn", [](RenderRequest& r) { r.settings.rotation.z = -kInf; },
         "rotation outside -359 to 359 whole degrees"},
        // note: the slider's end is the float nearest 0.1; the float below it is out
        {"a scale a float below the slider's end",
         [](RenderRequest& r) { r.settings.scale = std::nextafter(0.1f, 0.0f); }, "scale outside 0.1 to 2"},
        {"a scale of 4", [](RenderRequest& r) { r.settings.scale = 4.0f; }, "scale outside 0.1 to 2"},
        {"a scale that is no number", [](RenderRequest& r) { r.settings.scale = kNaN; }, "scale outside 0.1 to 2"},
        {"order colours smooth",
         [](RenderRequest& r) {
             r.colouring = &kOrder;
             r.settings.smooth = true;
         },
         "--color-by order draws every triangle flat: it does not go with --smooth"},
        {"facing colours without the filled pass", [](RenderRequest& r) { r.settings.fill = false; },
         "--color-by colours the filled pass: it does not go with --no-fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderRequest request = torusRequest();
        request.settings.smooth = false;  // which order colours cannot show
        c.change(request);
        EXPECT_EQ(requestProblem(request), c.problem);
    }
}

TEST(Colourings, EachIsNamedByItsOwnWordAlone) {
    for (const Colouring& colouring : kColourings) EXPECT_EQ(colouringNamed(colouring.name), &colouring);
    // the canvas's own lighting is no colouring to ask for; words are matched exactly
    for (const char* word : {"rainbow", "lighting", "", "Order", "order ", "facing,order"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(colouringNamed(word), nullptr);
    }
    EXPECT_EQ(colouringChoices("|", "|"), "order|facing|error");
    EXPECT_EQ(colouringChoices(", ", " or "), "order, facing or error");
    // a setting no colouring shows is said once, for all
    EXPECT_EQ(colouringRefusals(), "refused with --no-fill, and order and error refused with --smooth");
}

TEST(Colourings, ConflictsAreNamedInTheRowsOrder) {
    struct Case {
        const Colouring& colouring;
        bool fill, smooth;
        const char* conflict;
    };
    const Case cases[] = {
        {kOrder, true, false, ""},
        {kOrder, true, true, "--color-by order draws every triangle flat: it does not go with --smooth"},
        {kOrder, false, false, "--color-by colours the filled pass: it does not go with --no-fill"},
        // both at once: the filled pass is named first
        {kOrder, false, true, "--color-by colours the filled pass: it does not go with --no-fill"},
        {kFacing, true, true, ""},
        {kFacing, false, true, "--color-by colours the filled pass: it does not go with --no-fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colouring.name << " fill " << c.fill << " smooth " << c.smooth);
        FrameSettings settings;
        settings.fill = c.fill;
        settings.smooth = c.smooth;
        settings.wireframe = true;  // a pass no colouring minds
        settings.normals = true;
        EXPECT_EQ(colouringConflict(c.colouring, settings), c.conflict);
    }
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

TEST(Colourings, CaptionsSayWhatTheColoursMean) {
    const std::string order = kOrder.caption(1200);
    EXPECT_NE(order.find("first"), std::string::npos);
    EXPECT_NE(order.find("1200 triangles"), std::string::npos);
    const std::string facing = kFacing.caption(0);
    EXPECT_NE(facing.find(kFrontFaceColour.name), std::string::npos);
    EXPECT_NE(facing.find(kBackFaceColour.name), std::string::npos);
    // one sentence each, and the help says what each row's colours are
    for (const Colouring& colouring : kColourings) {
        SCOPED_TRACE(colouring.name);
        const std::string caption = colouring.caption(7);
        EXPECT_EQ(caption.back(), '.');
        EXPECT_EQ(caption.find(". "), std::string::npos);
        EXPECT_NE(colouringMeanings().find(std::string(colouring.name) + ": " + colouring.meaning()),
                  std::string::npos);
    }
}
