// The command line of `gaveron-mesh render`: the panel's settings as options, in the panel's ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "MeshCommands.h"
#include "RenderRequest.h"

namespace {

// "render " and the line, as gaveron-mesh's command table reads it.
ParsedCommandLine parse(const std::string& line) {
    // Extraction splits at white space and drops empty words, so a line can hold neither a quoted
    // argument nor an empty one. The one check that needs an empty word hands its own list to
    // parseCommandLine instead.
    std::istringstream in(line);
    // The command's name comes first and the program's own name is left out. An empty line
    // therefore still gives the list {"render"}, which is how the first bad line below gets as far
    // as "missing SHAPE".
    std::vector<std::string> words{"render"};
    std::string word;
    while (in >> word) words.push_back(word);
    return parseCommandLine(meshCommands(), words);
}

// The float's bit pattern, for comparisons stricter than ==. Zero and minus zero are equal under
// ==, but their patterns are 0x00000000 and 0x80000000.
std::uint32_t bits(float value) {
    std::uint32_t out;
    // Copying the bytes is the defined way to see them as an integer; reading through a cast
    // pointer would break the aliasing rules. Both types must have the same size, here four bytes.
    std::memcpy(&out, &value, sizeof out);
    return out;
}

}  // namespace

// Only the shape and the output file are given, so every other value checked here comes from the
// defaults. A changed default in the request or its settings shows up in this test first.
TEST(RenderArguments, LeftOutSettingsAreTheViewersAtStart) {
    const ParsedCommandLine parsed = parse("cube -o cube.png");
    // A refused line stops the test here with the parser's own message, before anything is read
    // from the request.
    ASSERT_EQ(parsed.error, "");
    // requestOf gives a pointer, so it is checked before the next line dereferences it.
    ASSERT_NE(parsed.requestOf<RenderRequest>(), nullptr);
    const RenderRequest& request = *parsed.requestOf<RenderRequest>();
    EXPECT_EQ(request.shape, SHAPE_CUBE);
    EXPECT_EQ(request.segmentsX, 10);
    EXPECT_EQ(request.segmentsY, 10);
    EXPECT_EQ(request.width, 640);  // the canvas in the 800 x 600 window
    EXPECT_EQ(request.height, 580);
    EXPECT_EQ(request.settings.rotation, glm::vec3(0.0f));
    EXPECT_EQ(request.settings.scale, 1.0f);
    EXPECT_TRUE(request.settings.fill);
    // The three switches share one check: a failure says that one of them is on, not which.
    EXPECT_FALSE(request.settings.wireframe || request.settings.normals || request.settings.smooth);
    EXPECT_EQ(request.colouring, nullptr);
    // Where the picture goes is kept in the parsed line's output, apart from the request that says
    // what to draw.
    EXPECT_EQ(parsed.output.path, "cube.png");
    EXPECT_FALSE(parsed.output.replace);
}

// Each row states the full expected result, including the settings its line leaves out. An option
// that also disturbs a setting it should not touch fails as surely as one that does nothing.
TEST(RenderArguments, OptionsSetThePanelsControlsInAnyOrder) {
    // The rows fill these members by position, so a new or moved member means changing every row.
    // Swapping two of the four neighbouring bools still compiles and silently checks the wrong
    // switches.
    struct Case {
        const char* line;
        OBJ_TYPE shape;
        int segmentsX, segmentsY, width, height;
        // This order is not that of the command line: the first row's true, true, false, true
        // means wire, smooth and normals on and fill off, though its line writes --normals before
        // --no-fill.
        bool wire, smooth, fill, normals;
        float rotationX, rotationY, rotationZ;  // degrees
        float scale;
        const char* colouring;  // its name; nullptr: none, the canvas's lit grey
        // The path as the parser stores it: "-" stays "-", and the joined form -of.png gives
        // "f.png".
        const char* output;
        bool force;
    };
    // Words after --rotate are taken as its values even with a minus sign, so -359 is an angle and
    // not an unknown option. In the last row 3 and 4 after "--" become the counts, while the -o
    // that follows them is still read as the output option.
    const Case cases[] = {
        {"sphere 3 60 --wire --smooth --normals --no-fill -o s.png --force", SHAPE_SPHERE, 3, 60, 640, 580, true, true,
         false, true, 0, 0, 0, 1.0f, nullptr, "s.png", true},
        // the sliders' ends, and a sign on either side
        {"-o t.png torus --rotate -359 +0 359 --scale 0.1", SHAPE_TORUS, 10, 10, 640, 580, false, false, true, false,
         -359, 0, 359, 0.1f, nullptr, "t.png", false},
        {"cone --scale 2 --size 1x4096 -o -", SHAPE_CONE, 10, 10, 1, 4096, false, false, true, false, 0, 0, 0, 2.0f,
         nullptr, "-", false},
        // note: 0.5 and 1.25 are floats exactly; 0.1 is the float nearest the slider's double 0.1
        {"cylinder 60 3 --scale 0.5 --color-by order -o c.png", SHAPE_CYLINDER, 60, 3, 640, 580, false, false, true,
         false, 0, 0, 0, 0.5f, "order", "c.png", false},
        {"cube --color-by facing --smooth --scale 1.25 --rotate 30 -45 120 -o f.png", SHAPE_CUBE, 10, 10, 640, 580,
         false, true, true, false, 30, -45, 120, 1.25f, "facing", "f.png", false},
        {"cube --output=-dash.png", SHAPE_CUBE, 10, 10, 640, 580, false, false, true, false, 0, 0, 0, 1.0f, nullptr,
         "-dash.png", false},
        // every number written the one way: a sign is taken on the scale and the size as on the
        // counts and the angles, and a value may follow '='
        {"cube +3 +60 --scale=+1.5 --size=+640x+58 --rotate +1 -0 -1 -o -", SHAPE_CUBE, 3, 60, 640, 58, false, false,
         true, false, 1, 0, -1, 1.5f, nullptr, "-", false},
        {"cube --size +640x580 --scale 0.10 --color-by=facing -of.png", SHAPE_CUBE, 10, 10, 640, 580, false, false,
         true, false, 0, 0, 0, 0.1f, "facing", "f.png", false},
        {"cube --scale 2.000 -- 3 4 -o x", SHAPE_CUBE, 3, 4, 640, 580, false, false, true, false, 0, 0, 0, 2.0f,
         nullptr, "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedCommandLine parsed = parse(c.line);
        // A failed ASSERT leaves the whole test, so the rows after a refused line are not tried.
        // The EXPECT checks below let the loop go on.
        ASSERT_EQ(parsed.error, "");
        ASSERT_NE(parsed.requestOf<RenderRequest>(), nullptr);
        const RenderRequest& request = *parsed.requestOf<RenderRequest>();
        EXPECT_EQ(request.shape, c.shape);
        EXPECT_EQ(request.segmentsX, c.segmentsX);
        EXPECT_EQ(request.segmentsY, c.segmentsY);
        EXPECT_EQ(request.width, c.width);
        EXPECT_EQ(request.height, c.height);
        EXPECT_EQ(request.settings.wireframe, c.wire);
        EXPECT_EQ(request.settings.smooth, c.smooth);
        EXPECT_EQ(request.settings.fill, c.fill);
        EXPECT_EQ(request.settings.normals, c.normals);
        const float rotation[3] = {c.rotationX, c.rotationY, c.rotationZ};
        // The row with --rotate +1 -0 -1 needs the bit comparison: its table value is plain 0, so
        // an angle stored as minus zero fails here, where == would let it pass.
        for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(bits(request.settings.rotation[axis]), bits(rotation[axis]));
        // The scale must be exactly the float the compiler makes of the same decimal. 0.1 and 0.10
        // must both give the bits of 0.1f, with no tolerance for a last-place rounding difference.
        EXPECT_EQ(bits(request.settings.scale), bits(c.scale));
        // EXPECT_STREQ compares the characters and accepts null pointers: two nulls match, and a
        // null never matches a name. That covers the rows without a colouring, where there is no
        // name to read.
        EXPECT_STREQ(request.colouring ? request.colouring->name : nullptr, c.colouring);
        EXPECT_EQ(parsed.output.path, c.output);
        EXPECT_EQ(parsed.output.replace, c.force);
    }
}

// The messages are compared whole, so rewording one, or changing a limit it quotes, means changing
// its rows here.
TEST(RenderArguments, BadLinesNameWhatIsWrong) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Several rows fix which complaint wins. After --rotate 1 2 the word -o is not taken as Z, so
    // Z is missing; a second --rotate in the same place is reported as given twice instead. By
    // contrast --scale -1 does take -1 as its value and refuses it by range. Leading zeros are
    // refused even when the number is in range, as with 090, and the message then says so.
    const Case cases[] = {
        {"", "missing SHAPE"},
        {"-o a.png", "missing SHAPE"},
        {"teapot -o a.png", "unknown shape 'teapot' (expected cube, cylinder, cone, sphere or torus)"},
        {"cube 10 -o a.png", "missing SEGMENTS_Y (SEGMENTS_X and SEGMENTS_Y are given both or neither)"},
        {"cube 10 10 10 -o a.png", "unexpected argument '10'"},
        // the viewer's sliders go from 3 to 60
        {"cube 2 10 -o a.png", "bad SEGMENTS_X '2' (expected an integer from 3 to 60, as the viewer's sliders)"},
        {"cube 10 61 -o a.png", "bad SEGMENTS_Y '61' (expected an integer from 3 to 60, as the viewer's sliders)"},
        {"cube -o", "missing FILE after -o"},
        {"cube -o a.png -o b.png", "option -o given twice"},
        {"cube --wire --wire -o a.png", "option --wire given twice"},
        {"cube --bogus -o a.png", "unknown option '--bogus' for render"},
        {"cube --fill -o a.png", "unknown option '--fill' for render"},
        {"cube --rotate 1 2", "missing Z after --rotate"},
        {"cube --rotate 1 2 -o a.png", "missing Z after --rotate"},
        {"cube --rotate 360 0 0 -o a.png",
         "bad RotateX '360' (expected whole degrees from -359 to 359, as the viewer's sliders)"},
        {"cube --rotate 0 22.5 0 -o a.png",
         "bad RotateY '22.5' (expected whole degrees from -359 to 359, as the viewer's sliders)"},
        {"cube --rotate 0 0 1e2 -o a.png",
         "bad RotateZ '1e2' (expected whole degrees from -359 to 359, as the viewer's sliders)"},
        {"cube --rotate 0 0 0 --rotate 1 1 1 -o a.png", "option --rotate given twice"},
        {"cube --rotate 0 0 --rotate 1 -o a.png", "option --rotate given twice"},
        {"cube --rotate 0 090 0 -o a.png",
         "bad RotateY '090' (expected whole degrees from -359 to 359, as the viewer's sliders, written without leading "
         "zeros)"},
        {"cube 03 10 -o a.png",
         "bad SEGMENTS_X '03' (expected an integer from 3 to 60, as the viewer's sliders, written without leading "
         "zeros)"},
        {"cube --scale 0.09 -o a.png", "bad scale '0.09' (expected a decimal number from 0.1 to 2)"},
        {"cube --scale 2.0001 -o a.png", "bad scale '2.0001' (expected a decimal number from 0.1 to 2)"},
        // judged as written: each rounds onto its bound
        {"cube --scale 0.0999999999999999999999 -o a.png",
         "bad scale '0.0999999999999999999999' (expected a decimal number from 0.1 to 2)"},
        {"cube --scale 2.00000000000000000001 -o a.png",
         "bad scale '2.00000000000000000001' (expected a decimal number from 0.1 to 2)"},
        {"cube --scale -1 -o a.png", "bad scale '-1' (expected a decimal number from 0.1 to 2)"},
        {"cube --scale 1e0 -o a.png", "bad scale '1e0' (expected a decimal number from 0.1 to 2)"},
        {"cube --scale 0x1p0 -o a.png", "bad scale '0x1p0' (expected a decimal number from 0.1 to 2)"},
        {"cube --scale nan -o a.png", "bad scale 'nan' (expected a decimal number from 0.1 to 2)"},
        {"cube --scale 1.2.3 -o a.png", "bad scale '1.2.3' (expected a decimal number from 0.1 to 2)"},
        {"cube --scale . -o a.png", "bad scale '.' (expected a decimal number from 0.1 to 2)"},
        // a point needs digits on both sides
        {"cube --scale .5 -o a.png", "bad scale '.5' (expected a decimal number from 0.1 to 2)"},
        {"cube --scale 1. -o a.png", "bad scale '1.' (expected a decimal number from 0.1 to 2)"},
        {"cube --scale +-1 -o a.png", "bad scale '+-1' (expected a decimal number from 0.1 to 2)"},
        {"cube --scale 01.5 -o a.png",
         "bad scale '01.5' (expected a decimal number from 0.1 to 2, written without "
         "leading zeros)"},
        {"cube --size 0x10 -o a.png", "bad size '0x10' (expected WxH, each from 1 to 4096)"},
        {"cube --size 4097x1 -o a.png", "bad size '4097x1' (expected WxH, each from 1 to 4096)"},
        {"cube --size 640*580 -o a.png", "bad size '640*580' (expected WxH, each from 1 to 4096)"},
        {"cube --size 640x -o a.png", "bad size '640x' (expected WxH, each from 1 to 4096)"},
        {"cube --size -640x580 -o a.png", "bad size '-640x580' (expected WxH, each from 1 to 4096)"},
        {"cube --size 640x580x1 -o a.png", "bad size '640x580x1' (expected WxH, each from 1 to 4096)"},
        {"cube --size 640X580 -o a.png", "bad size '640X580' (expected WxH, each from 1 to 4096)"},
        {"cube --size 05x05 -o a.png",
         "bad size '05x05' (expected WxH, each from 1 to 4096, written without leading zeros)"},
        {"cube --size 640x0580 -o a.png",
         "bad size '640x0580' (expected WxH, each from 1 to 4096, written without leading zeros)"},
        {"cube --color-by rainbow -o a.png", "bad colouring 'rainbow' (expected order, facing or error)"},
        {"cube --color-by lighting -o a.png", "bad colouring 'lighting' (expected order, facing or error)"},
        {"cube --color-by order --smooth -o a.png",
         "--color-by order draws every triangle flat: it does not go with --smooth"},
        {"cube --color-by facing --no-fill -o a.png",
         "--color-by colours the filled pass: it does not go with --no-fill"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.line);
        // An accepted line has an empty error, so a bad line that starts to be accepted fails here
        // too. Nothing is dereferenced, so a mismatch does not keep the remaining rows from
        // running.
        EXPECT_EQ(parse(bad.line).error, bad.error);
    }
    // an empty word, as the shell passes for -o ""
    EXPECT_EQ(parseCommandLine(meshCommands(), {"render", "cube", "-o", ""}).error, "missing FILE after -o");
}
