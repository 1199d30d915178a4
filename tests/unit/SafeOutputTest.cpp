// Files written by gaveron-mesh appear whole or not at all, and replace nothing unasked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SafeOutput.h"

namespace {

// Gives each test a fresh directory of its own, so that a listing of it shows exactly what the
// test and the writer under test left behind.
class SafeOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/gaveron-safe-output-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_directory = name;
    }

    void TearDown() override {
        // The files go first because rmdir removes only an empty directory. Subdirectories are not
        // descended into, so a test should create plain files only.
        for (const std::string& entry : entries()) std::remove((m_directory + "/" + entry).c_str());
        rmdir(m_directory.c_str());
    }

    // An empty name gives the directory itself with a trailing slash, which the test of relative
    // names uses.
    std::string path(const std::string& name) const { return m_directory + "/" + name; }

    // Names starting with a dot are listed too, so a hidden leftover would show. readdir promises
    // no order: a test that expects several files has to sort the result first.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        DIR* directory = opendir(m_directory.c_str());
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(directory);
        return names;
    }

    // A file that cannot be opened reads as "", just like an empty one, so an expectation of empty
    // content would not prove that the file exists.
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The stream is a temporary, closed and flushed at the end of the statement, so the text is on
    // file before the next step looks.
    static void create(const std::string& file, const std::string& text) { std::ofstream(file) << text; }

    static std::function<bool(std::FILE*)> writing(const std::string& text) {
        // Captures the text by value, since the returned function outlives the parameter. fputs
        // returns a negative value on failure, which becomes false.
        return [text](std::FILE* out) { return std::fputs(text.c_str(), out) >= 0; };
    }

    // writes part of the content, then fails as a writer that meets an error does
    static bool failingHalfway(std::FILE* out) {
        std::fputs("v 0 0 0\n", out);
        return false;
    }

private:
    std::string m_directory;
};

}  // namespace

TEST_F(SafeOutput, NewFileAppearsWithTheWholeContentAndNothingBesideIt) {
    const OutputResult result = writeFileSafely(path("new.obj"), false, writing("v 1 2 3\n"));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(contents(path("new.obj")), "v 1 2 3\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"new.obj"});
    // the permissions of any new file, not the private ones of a temporary file
    struct stat status {};
    ASSERT_EQ(stat(path("new.obj").c_str(), &status), 0);
    // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_F(SafeOutput, ExistingFileIsKeptUnlessReplacingIsAsked) {
    create(path("old.obj"), "old\n");
    const OutputResult refused = writeFileSafely(path("old.obj"), false, writing("new\n"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "'" + path("old.obj") + "' already exists (add --force to replace it)");
    EXPECT_EQ(contents(path("old.obj")), "old\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"old.obj"});

    // The same call with replacing allowed; the checks above have shown the old text still in
    // place, so "new" can come only from here.
    const OutputResult replaced = writeFileSafely(path("old.obj"), true, writing("new\n"));
    EXPECT_TRUE(replaced.ok) << replaced.error;
    EXPECT_EQ(contents(path("old.obj")), "new\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"old.obj"});
}

TEST_F(SafeOutput, FailedWriteLeavesNoPartialFileAndTheOldOneIntact) {
    const OutputResult fresh = writeFileSafely(path("a.obj"), false, failingHalfway);
    EXPECT_FALSE(fresh.ok);
    // rfind from position 0 can match only at the start, which makes this a prefix test. The
    // reason after the colon is left open.
    EXPECT_EQ(fresh.error.rfind("cannot write '" + path("a.obj") + "': ", 0), 0u) << fresh.error;
    EXPECT_TRUE(entries().empty());

    create(path("b.obj"), "complete\n");
    // Replacing is allowed here so that the failure comes from the writer and not from the refusal
    // to overwrite.
    EXPECT_FALSE(writeFileSafely(path("b.obj"), true, failingHalfway).ok);
    EXPECT_EQ(contents(path("b.obj")), "complete\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"b.obj"});
}

TEST_F(SafeOutput, UnwritablePathsAreNamedWithTheReason) {
    create(path("plain"), "a file, not a directory\n");
    struct Case {
        std::string target;
        std::string reason;
    };
    // both fail for root as well, unlike a directory without write permission
    const Case cases[] = {
        {path("missing/x.stl"), "No such file or directory"},
        {path("plain/x.stl"), "Not a directory"},
    };
    // The reasons are the C library's texts for ENOENT and ENOTDIR, so the comparison depends on
    // its wording.
    for (const Case& unwritable : cases) {
        const OutputResult result = writeFileSafely(unwritable.target, true, writing("x"));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "cannot write '" + unwritable.target + "': " + unwritable.reason);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"plain"});
}

TEST_F(SafeOutput, RelativeNameIsWrittenInTheCurrentDirectory) {
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // The working directory belongs to the whole process. The result is therefore only stored
    // until the old directory is restored, and checked afterwards: a failed check in between could
    // leave later tests in a directory that TearDown removes.
    ASSERT_EQ(chdir(path("").c_str()), 0);
    const OutputResult result = writeFileSafely("here.stl", false, writing("solid-free\n"));
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(contents(path("here.stl")), "solid-free\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"here.stl"});
}
