// The error colouring: each triangle flat in the colour of its largest distance from the exact
// surface, at its corners and its centroid, on the fixed log scale from 1e-7 to 1; its calls as
// recorded, its legend and its caption.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CanvasFrame.h"
#include "ColouredFrame.h"
#include "Colourings.h"
#include "GlRecorder.h"
#include "PictureColours.h"

namespace {

const Colouring& kError = *colouringNamed("error");

// A stand-in of a kind, whose exact surface the colouring measures against; it draws nothing
// itself, the colouring drawing the corners it is given.
struct StandIn : Shape {
    explicit StandIn(OBJ_TYPE type) : type(type) {}
    OBJ_TYPE getType() override { return type; }
    void draw() override {}
    OBJ_TYPE type;
};

// The colour of a distance on the scale: its decade's place from 1e-7 (0) to 1 (1).
glm::vec3 onTheScale(double distance) { return viridis(static_cast<float>((std::log10(distance) + 7.0) / 7.0)); }

// The glColor3f calls of the colouring drawn over these corners, in order.
std::vector<glm::vec3> coloursDrawn(OBJ_TYPE type, const std::vector<float>& corners) {
    StandIn shape(type);
    const glrecorder::RecordingScope recording(glrecorder::Mode::Record);
    kError.drawSurface({shape, frame::wholeSurface(), corners.size() / kFloatsPerTriangle, corners});
    std::vector<glm::vec3> colours;
    for (const glrecorder::Call& call : recording.calls()) {
        if (call.function != glrecorder::GlFunction::glColor3f) continue;
        colours.emplace_back(call.arguments[0], call.arguments[1], call.arguments[2]);
    }
    return colours;
}

TEST(ErrorColouring, EachTriangleTakesTheColourOfItsLargestDistance) {
    // on the cube's face z = 0.5, and raised off it by exact binary steps
    const float raised = 0.5f + 0x1p-10f;  // 2^-10 off the face at every corner
    const float far = 0.5f + 0x1p-4f;      // one corner 2^-4 off, the centroid a third of that
    const float step = 0.5f + 0x1p-24f;    // one float's step at 0.5: within rounding
    const float beyond = 2.5f;             // 2 off: past the scale's end
    const std::vector<float> cube = {
        -0.25f, -0.25f, 0.5f,   0.25f, -0.25f, 0.5f,   0.0f, 0.25f, 0.5f,    // on the face
        -0.25f, -0.25f, raised, 0.25f, -0.25f, raised, 0.0f, 0.25f, raised,  //
        -0.25f, -0.25f, 0.5f,   0.25f, -0.25f, 0.5f,   0.0f, 0.25f, far,     //
        -0.25f, -0.25f, step,   0.25f, -0.25f, step,   0.0f, 0.25f, step,    //
        -0.25f, -0.25f, 0.5f,   0.25f, -0.25f, 0.5f,   0.0f, 0.25f, beyond,  //
    };
    const std::vector<glm::vec3> expected = {viridis(0.0f), onTheScale(0x1p-10), onTheScale(0x1p-4), viridis(0.0f),
                                             viridis(1.0f)};
    EXPECT_EQ(coloursDrawn(SHAPE_CUBE, cube), expected);

    // three corners on the sphere of radius 0.5, one on each axis: the centroid (1/6, 1/6, 1/6)
    // lies 0.5 - sqrt(3) / 6 inside, the chord error the corners do not show
    const std::vector<float> sphere = {0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f};
    EXPECT_EQ(coloursDrawn(SHAPE_SPHERE, sphere), std::vector<glm::vec3>{onTheScale(0.5 - std::sqrt(3.0) / 6.0)});
}

TEST(ErrorColouring, DrawsFlatUnlitTrianglesInOneBlock) {
    const std::vector<float> corners = {0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f};
    StandIn shape(SHAPE_SPHERE);
    const glrecorder::RecordingScope recording(glrecorder::Mode::Record);
    kError.drawSurface({shape, frame::wholeSurface(), 1, corners});
    const glm::vec3 colour = onTheScale(0.5 - std::sqrt(3.0) / 6.0);
    char colourLine[96];
    std::snprintf(colourLine, sizeof colourLine, "glColor3f %a %a %a", double(colour.r), double(colour.g),
                  double(colour.b));
    const std::vector<std::string> expected = {"glDisable GL_POLYGON_OFFSET_FILL",
                                               "glPolygonMode GL_FRONT_AND_BACK GL_FILL",
                                               "glDisable GL_LIGHTING",
                                               "glShadeModel GL_FLAT",
                                               "glBegin GL_TRIANGLES",
                                               colourLine,
                                               "glVertex3f 0x1p-1 0x0p+0 0x0p+0",
                                               "glVertex3f 0x0p+0 0x1p-1 0x0p+0",
                                               "glVertex3f 0x0p+0 0x0p+0 0x1p-1",
                                               "glEnd",
                                               "glEnable GL_LIGHTING"};
    EXPECT_EQ(recording.lines(), expected);
}

TEST(ErrorColouring, ItsLegendIsEachDecadeOfTheScale) {
    const std::vector<LegendEntry> legend = kError.legend(100);
    const char* const meanings[] = {
        "1e-7 or less from the surface", "1e-6", "1e-5", "1e-4", "0.001", "0.01", "0.1", "1 or more"};
    ASSERT_EQ(legend.size(), std::size(meanings));
    for (std::size_t k = 0; k < legend.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(legend[k].meaning, meanings[k]);
        EXPECT_EQ(legend[k].rgb, onTheScale(std::pow(10.0, static_cast<double>(k) - 7.0)));
    }
    EXPECT_EQ(legend.front().rgb, viridis(0.0f));
    EXPECT_EQ(legend.back().rgb, viridis(1.0f));
    const std::string caption = kError.caption(100);
    for (const char* words : {"100 triangles", "exact surface", "dark purple 1e-7 or less", "yellow 1 or more"}) {
        EXPECT_NE(caption.find(words), std::string::npos) << words << " in " << caption;
    }
}

TEST(Legends, EveryColouringSaysWhatEachOfItsColoursMeans) {
    // the order's first, quarters and last triangle; fewer places for fewer triangles
    const std::vector<LegendEntry> order = colouringNamed("order")->legend(201);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.front().meaning, "triangle 1 of 201");
    EXPECT_EQ(order[2].meaning, "triangle 101 of 201");
    EXPECT_EQ(order[2].rgb, viridis(0.5f));
    EXPECT_EQ(order.back().meaning, "triangle 201 of 201");
    EXPECT_EQ(colouringNamed("order")->legend(2).size(), 2u);
    EXPECT_TRUE(colouringNamed("order")->legend(0).empty());
    const std::vector<LegendEntry> facing = colouringNamed("facing")->legend(12);
    ASSERT_EQ(facing.size(), 2u);
    EXPECT_EQ(facing[0].rgb, kFrontFaceColour.rgb);
    EXPECT_EQ(facing[1].rgb, kBackFaceColour.rgb);
    for (const Colouring& colouring : kColourings) EXPECT_FALSE(colouring.legend(12).empty()) << colouring.name;
}

}  // namespace
