// The command line of gaveron-mesh: the export commands beside trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MeshArguments.h"

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = line.find(' ', start);
        result.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return result;
}

struct GoodLine {
    const char* line;
    ExportFormat format;
    const char* shape;
    int segmentsX;
    int segmentsY;
    const char* outputPath;
    bool force;
    bool normalLines;
    bool json;
};

struct BadLine {
    const char* line;
    const char* error;
};

}  // namespace

TEST(MeshArguments, ExportCommandsTakeTheirOptionsInAnyOrder) {
    const GoodLine cases[] = {
        {"obj cube", ExportFormat::Obj, "cube", 10, 10, "", false, false, false},
        {"obj torus 3 7 --normals", ExportFormat::Obj, "torus", 3, 7, "", false, true, false},
        {"obj sphere -o out.obj 5 6", ExportFormat::Obj, "sphere", 5, 6, "out.obj", false, false, false},
        {"obj cone --force --normals -o x.obj", ExportFormat::Obj, "cone", 10, 10, "x.obj", true, true, false},
        {"obj cube --output -dash.obj", ExportFormat::Obj, "cube", 10, 10, "-dash.obj", false, false, false},
        // a count may be negative; a word of a sign and digits is a count, not an option
        {"stl cylinder -3 +4 -o c.stl", ExportFormat::Stl, "cylinder", -3, 4, "c.stl", false, false, false},
        {"stl torus -o t.stl --force", ExportFormat::Stl, "torus", 10, 10, "t.stl", true, false, false},
        {"stats sphere 60 60", ExportFormat::Stats, "sphere", 60, 60, "", false, false, false},
        {"stats cube --json 0 1000", ExportFormat::Stats, "cube", 0, 1000, "", false, false, true},
    };
    for (const GoodLine& good : cases) {
        SCOPED_TRACE(good.line);
        const ParsedArguments parsed = parseArguments(words(good.line));
        ASSERT_EQ(parsed.error, "");
        ASSERT_TRUE(parsed.exportRequest.has_value());
        EXPECT_FALSE(parsed.trace.has_value());
        const ExportRequest& request = *parsed.exportRequest;
        EXPECT_EQ(request.format, good.format);
        EXPECT_EQ(request.shape, good.shape);
        EXPECT_EQ(request.segmentsX, good.segmentsX);
        EXPECT_EQ(request.segmentsY, good.segmentsY);
        EXPECT_EQ(request.outputPath, good.outputPath);
        EXPECT_EQ(request.force, good.force);
        EXPECT_EQ(request.normalLines, good.normalLines);
        EXPECT_EQ(request.json, good.json);
    }
}

TEST(MeshArguments, BadExportLinesNameWhatIsWrong) {
    const BadLine cases[] = {
        {"obj", "missing SHAPE"},
        {"stl --force -o a.stl", "missing SHAPE"},
        {"obj teapot", "unknown shape 'teapot' (expected cube, cylinder, cone, sphere or torus)"},
        {"obj cube 5", "missing SEGMENTS_Y"},
        {"obj cube 5 6 7", "unexpected argument '7'"},
        {"stats cube 5 x", "bad SEGMENTS_Y 'x' (expected an integer from -1000 to 1000)"},
        {"stl cube 1001 3", "bad SEGMENTS_X '1001' (expected an integer from -1000 to 1000)"},
        {"obj cube -o", "missing FILE after '-o'"},
        {"obj cube -o a.obj -o b.obj", "option '-o' given twice"},
        {"obj cube --normals --normals", "option '--normals' given twice"},
        {"obj cube --force", "--force needs -o FILE"},
        // each option belongs to its commands only
        {"stl cube --normals", "unknown option '--normals' for stl"},
        {"stats cube -o s.txt", "unknown option '-o' for stats"},
        {"stats cube --force", "unknown option '--force' for stats"},
        {"obj cube --json", "unknown option '--json' for obj"},
        {"obj cube --forc -o a", "unknown option '--forc' for obj"},
        {"mesh cube", "unknown command 'mesh'"},
    };
    for (const BadLine& bad : cases) {
        SCOPED_TRACE(bad.line);
        const ParsedArguments parsed = parseArguments(words(bad.line));
        EXPECT_EQ(parsed.error, bad.error);
        EXPECT_FALSE(parsed.exportRequest.has_value());
    }
    // an empty word, as the shell passes for -o ""
    EXPECT_EQ(parseArguments({"obj", "cube", "-o", ""}).error, "missing FILE after '-o'");
}

TEST(MeshArguments, AnErrorComesWithTheUsageLineOfItsCommand) {
    struct Case {
        const char* line;
        const char* usage;
        bool inHelp;  // the line is one of those --help prints
    };
    const Case cases[] = {
        {"stats cube --force", "usage: gaveron-mesh stats SHAPE [SEGMENTS_X SEGMENTS_Y] [--json]", true},
        {"stl", "usage: gaveron-mesh stl SHAPE [SEGMENTS_X SEGMENTS_Y] [-o FILE [--force]]", true},
        {"trace cube", "usage: gaveron-mesh trace SHAPE PASS [SEGMENTS_X SEGMENTS_Y]", true},
        {"export cube",
         "usage: gaveron-mesh COMMAND ... (COMMAND trace, obj, stl, stats or list; --help describes them)", false},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.line);
        EXPECT_EQ(parseArguments(words(bad.line)).usage, bad.usage);
        const std::string synopsis = std::string(bad.usage).substr(std::string("usage: ").size());
        EXPECT_EQ(fullUsage().find(synopsis) != std::string::npos, bad.inHelp);
    }
}

TEST(MeshArguments, TraceKeepsItsOwnGrammar) {
    const ParsedArguments parsed = parseArguments(words("trace torus normals 3 4"));
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(parsed.trace.has_value());
    EXPECT_FALSE(parsed.exportRequest.has_value());
    EXPECT_EQ(parsed.trace->pass, MeshPass::Normals);
    EXPECT_EQ(parsed.trace->segmentsX, 3);
    EXPECT_EQ(parsed.trace->segmentsY, 4);
    EXPECT_EQ(parseArguments(words("trace torus draw -o x")).error,
              "bad SEGMENTS_X '-o' (expected an integer from -1000 to 1000)");
}

TEST(MeshArguments, ListTakesNoArguments) {
    EXPECT_TRUE(parseArguments(words("list")).listPrimitives);
    const ParsedArguments extra = parseArguments(words("list cube"));
    EXPECT_FALSE(extra.listPrimitives);
    EXPECT_EQ(extra.error, "unexpected argument 'cube'");
}
