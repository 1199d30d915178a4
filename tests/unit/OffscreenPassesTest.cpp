// The coloured filled passes drawn for real, through the recorder into Mesa's offscreen GL, as
// gaveron-mesh render draws them, read back by pixel.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CanvasFrame.h"
#include "ColouredFrame.h"
#include "Colourings.h"
#include "GlRecorder.h"
#include "OffscreenContext.h"
#include "OsmesaBackEnd.h"
#include "PictureColours.h"
#include "PrimitiveCatalog.h"

namespace {

// A small canvas: 64 pixels high, so a point at z = 0 lands focal / 3 = 32 / tan(22.5 deg) / 3,
// about 25.75 pixels a unit, from the centre.
constexpr int kSide = 64;
constexpr double kPixelsPerUnit = 32.0 / 0.41421356237309503 / 3.0;

using Rgb = std::array<int, 3>;

Rgb pixelAt(const OffscreenContext& context, double x, double y) {
    const int column = static_cast<int>(kSide / 2.0 + x * kPixelsPerUnit);
    const int row = static_cast<int>(kSide / 2.0 + y * kPixelsPerUnit);  // GL counts rows from the bottom
    const unsigned char* p = &context.pixels()[4 * (static_cast<std::size_t>(row) * kSide + column)];
    return {p[0], p[1], p[2]};
}

void expectNear(const Rgb& actual, const Rgb& expected, const char* what) {
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_LE(std::abs(actual[channel] - expected[channel]), 1)
            << what << ": (" << actual[0] << ", " << actual[1] << ", " << actual[2] << "), expected (" << expected[0]
            << ", " << expected[1] << ", " << expected[2] << ")";
    }
}

// Two triangles in the plane z = 0 facing the eye, one left of the Y axis and one right of it:
// the left one counter-clockwise as the eye sees it, the right one as given by rightWinds.
struct TwoTriangles : Shape {
    bool rightCounterClockwise = true;
    OBJ_TYPE getType() override { return SHAPE_CUBE; }
    void draw() override {
        glBegin(GL_TRIANGLES);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex3f(-0.9f, -0.5f, 0.0f);
        glVertex3f(-0.1f, -0.5f, 0.0f);
        glVertex3f(-0.5f, 0.5f, 0.0f);
        glVertex3f(0.1f, -0.5f, 0.0f);
        if (rightCounterClockwise) {
            glVertex3f(0.9f, -0.5f, 0.0f);
            glVertex3f(0.5f, 0.5f, 0.0f);
        } else {
            glVertex3f(0.5f, 0.5f, 0.0f);
            glVertex3f(0.9f, -0.5f, 0.0f);
        }
        glEnd();
    }
};

const std::vector<float> kTwoTrianglesCorners = {-0.9f, -0.5f, 0.0f, -0.1f, -0.5f, 0.0f, -0.5f, 0.5f, 0.0f,
                                                 0.1f,  -0.5f, 0.0f, 0.9f,  -0.5f, 0.0f, 0.5f,  0.5f, 0.0f};

const Colouring& kOrder = *colouringNamed("order");
const Colouring& kFacing = *colouringNamed("facing");

// A unit cube of twelve triangles with exact corners, wound counter-clockwise seen from outside;
// reversedTriangle, when not negative, winds the other way.
struct ExactCube : Shape {
    int reversedTriangle = -1;
    OBJ_TYPE getType() override { return SHAPE_CUBE; }
    void draw() override {
        struct Face {
            glm::vec3 normal, u, v;  // u x v = normal
        };
        const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                              {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                              {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
        int triangle = 0;
        glBegin(GL_TRIANGLES);
        for (const Face& face : faces) {
            const glm::vec3 centre = 0.5f * face.normal;
            const glm::vec3 corners[] = {centre - 0.5f * face.u - 0.5f * face.v, centre + 0.5f * face.u - 0.5f * face.v,
                                         centre + 0.5f * face.u + 0.5f * face.v,
                                         centre - 0.5f * face.u + 0.5f * face.v};
            const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (const auto& corner : triangles) {
                const bool reversed = triangle++ == reversedTriangle;
                glNormal3f(face.normal.x, face.normal.y, face.normal.z);
                for (int k = 0; k < 3; ++k) {
                    const glm::vec3& p = corners[corner[reversed ? 2 - k : k]];
                    glVertex3f(p.x, p.y, p.z);
                }
            }
        }
        glEnd();
    }
};

struct Facings {
    int front = 0;
    int back = 0;
};

// Pixels of the front faces' blue and of the back faces' orange, lit or in shadow.
Facings countFacings(const OffscreenContext& context) {
    Facings count;
    for (std::size_t i = 0; i < context.pixels().size(); i += 4) {
        const int r = context.pixels()[i];
        const int g = context.pixels()[i + 1];
        const int b = context.pixels()[i + 2];
        if (b > r + 40) ++count.front;
        if (r > b + 40 && 4 * g > r) ++count.back;  // the red X axis has no green
    }
    return count;
}

// A colour lit head-on by the canvas's light: GL's default global ambient 0.2, the light's
// ambient 0.2 and its diffuse 0.9 times N.L = 1, all on the colour material, so 1.3 times the
// colour, clamped at 1.
Rgb litHeadOn(glm::vec3 colour) {
    Rgb out;
    for (int channel = 0; channel < 3; ++channel) {
        const float lit = colour[channel] * 1.3f;
        out[channel] = static_cast<int>(std::lround((lit > 1.0f ? 1.0f : lit) * 255.0f));
    }
    return out;
}

class OffscreenPasses : public testing::Test {
protected:
    OffscreenContext context{kSide, kSide};
    void SetUp() override {
        ASSERT_TRUE(context.isCurrent()) << context.whyNot();
        mesa = std::make_unique<OsmesaBackEnd>(*context.library());
        ASSERT_TRUE(mesa->ready()) << mesa->missingEntryPoint();
    }
    // A coloured frame as the renderer draws it: through the recorder, into Mesa.
    void draw(Shape& shape, const Colouring& colouring, const std::vector<float>& corners = {},
              const FrameSettings& settings = FrameSettings()) {
        const glrecorder::RecordingScope drawing(glrecorder::Mode::Discard, mesa.get());
        frame::setUpContext(kSide, kSide, frame::kCameraEye);
        drawColouredFrame(settings, {shape, frame::wholeSurface(), corners.size() / kFloatsPerTriangle, corners},
                          colouring);
        glFinish();
    }
    std::unique_ptr<OsmesaBackEnd> mesa;
};

}  // namespace

TEST_F(OffscreenPasses, OrderColoursRunFromViridisStartToEnd) {
    TwoTriangles shape;
    draw(shape, kOrder, kTwoTrianglesCorners);
    // flat and unlit: the colour map's 8-bit ends, #440154 and #fde725
    expectNear(pixelAt(context, -0.5, -0.2), {0x44, 0x01, 0x54}, "the first triangle");
    expectNear(pixelAt(context, 0.5, -0.2), {0xfd, 0xe7, 0x25}, "the last triangle");
}

TEST_F(OffscreenPasses, FacingColoursTellTheWindingsApart) {
    struct Case {
        bool rightCounterClockwise;
        const NamedColour& right;
    };
    const Case cases[] = {{true, kFrontFaceColour}, {false, kBackFaceColour}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right.name);
        TwoTriangles shape;
        shape.rightCounterClockwise = c.rightCounterClockwise;
        draw(shape, kFacing);
        expectNear(pixelAt(context, -0.5, -0.2), litHeadOn(kFrontFaceColour.rgb), "the left triangle");
        // one-sided lighting lights a back face with its normal as sent, here towards the eye
        expectNear(pixelAt(context, 0.5, -0.2), litHeadOn(c.right.rgb), "the right triangle");
    }
}

TEST_F(OffscreenPasses, AClosedSurfaceWoundRightShowsNoBackFace) {
    // note: the back faces lie behind the front ones everywhere but on the silhouette, where
    // they meet them exactly; neither a tie nor a slope may let one through
    const glm::vec3 turns[] = {{0, 0, 0}, {90, 0, 0}, {-37, 141, 23}, {200, -300, 77}, {45, 45, 0}};
    for (const glm::vec3& turn : turns) {
        SCOPED_TRACE(testing::Message() << "turned " << turn.x << " " << turn.y << " " << turn.z);
        ExactCube cube;
        FrameSettings settings;
        settings.rotation = turn;
        settings.scale = 1.5f;
        draw(cube, kFacing, {}, settings);
        const Facings count = countFacings(context);
        EXPECT_GT(count.front, 500);
        EXPECT_EQ(count.back, 0);
    }
}

TEST_F(OffscreenPasses, ATriangleWoundTheWrongWayShowsAsABackFace) {
    ExactCube cube;
    cube.reversedTriangle = 8;  // the first triangle of +Z, the face towards the eye
    FrameSettings settings;
    settings.rotation = glm::vec3(-20.0f, 30.0f, 0.0f);
    draw(cube, kFacing, {}, settings);
    // half of a face seen almost head-on: a few hundred of the 64 x 64 pixels
    EXPECT_GT(countFacings(context).back, 150);
}

TEST_F(OffscreenPasses, ThePrimitivesShowBackFacesInStrayPixelsAtMost) {
    // The primitives' float corners leave a silhouette a hair off convex, so a back face can
    // reach past the front ones into a pixel there; a facet wound wrong would fill many.
    PrimitiveSet primitives;
    const glm::vec3 turns[] = {{0, 0, 0}, {90, 0, 0}, {-37, 141, 23}, {200, -300, 77}};
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        for (const glm::vec3& turn : turns) {
            SCOPED_TRACE(testing::Message() << kind.name << " turned " << turn.x << " " << turn.y << " " << turn.z);
            Shape& shape = primitives.of(kind.type);
            shape.setSegments(7, 5);
            FrameSettings settings;
            settings.rotation = turn;
            draw(shape, kFacing, {}, settings);
            const Facings count = countFacings(context);
            EXPECT_GT(count.front, 150);
            EXPECT_LE(count.back, 2);
        }
    }
}
