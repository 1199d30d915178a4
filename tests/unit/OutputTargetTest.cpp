// Output targets of gaveron-mesh: a file appears whole or not at all, replaces nothing unasked
// and keeps what it replaces; a device or pipe is written in place and never replaced.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "OutputRules.h"

namespace {

// The two ways a file is made: unnamed (O_TMPFILE) and, through the testing hook, named.
enum class Temporary { Unnamed, Named };

// Each TEST_P below runs once per Temporary value, in a fresh directory of its own. The tests
// compare exact listings of that directory through entries(), so a leftover temporary fails them
// just as a missing output does.
class OutputTargetTest : public ::testing::TestWithParam<Temporary> {
protected:
    void SetUp() override {
        char name[] = "/tmp/gaveron-output-target-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_directory = name;
        // The hook is an environment variable and so belongs to the whole process: it has to be
        // set before a test opens a target, and TearDown unsets it so that an Unnamed run does not
        // inherit it.
        if (GetParam() == Temporary::Named) setenv(kNamedTemporaryVariable, "1", 1);
    }

    void TearDown() override {
        unsetenv(kNamedTemporaryVariable);
        // std::remove takes files, links, pipes and empty directories alike, and a link goes
        // without what it leads to. A directory that still holds something would stay and make the
        // rmdir below fail.
        for (const std::string& entry : entries()) std::remove((m_directory + "/" + entry).c_str());
        rmdir(m_directory.c_str());
    }

    std::string path(const std::string& name) const { return m_directory + "/" + name; }

    // Sorted because readdir promises no order, which lets tests compare the result with a literal
    // list.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        DIR* directory = opendir(m_directory.c_str());
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            // Only the directory's own two entries are skipped. Other names with a leading dot
            // stay in, since the named temporary has one.
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(directory);
        std::sort(names.begin(), names.end());
        return names;
    }

    // A missing file and an empty one both give an empty string, so existence has to be checked
    // separately. On a pipe the open waits for a writer and the read lasts until the writing end
    // is closed.
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before this returns.
    static void create(const std::string& file, const std::string& text) { std::ofstream(file) << text; }

    // lstat looks at the name itself and does not follow a link. The mask drops the file type and
    // keeps the permission bits: 0100640 becomes 0640.
    static mode_t permissions(const std::string& file) {
        struct stat status {};
        EXPECT_EQ(lstat(file.c_str(), &status), 0) << file;
        return status.st_mode & 07777;
    }

    // The umask can only be read by setting it, so it is put back at once. With a umask of 022 the
    // result is 0666 & ~022 = 0644.
    static mode_t newFileMode() {
        const mode_t mask = umask(0);
        umask(mask);
        return 0666 & ~mask;
    }

    // What the directory holds while a new file is written: nothing for the unnamed
    // temporary, the named one's .gaveron-mesh-XXXXXX otherwise.
    bool showsTemporaryWhileWriting() const { return GetParam() == Temporary::Named; }

    // Opens, writes text and commits: the error of whichever step failed.
    static std::string write(const OutputRequest& request, const std::string& text) {
        std::string error;
        const std::unique_ptr<OutputTarget> out = OutputTarget::open(request, error);
        if (!out) return error;
        // The result of fputs is not looked at: a short text waits in the stream's buffer, so a
        // device that refuses it shows up in commit().
        std::fputs(text.c_str(), out->stream());
        return out->commit();
    }

    std::string m_directory;
};

}  // namespace

TEST_P(OutputTargetTest, NewFileAppearsOnlyWhenCommittedWithTheModeOfAnyNewFile) {
    std::string error;
    const std::unique_ptr<OutputTarget> out = OutputTarget::open({path("new.obj"), false, false}, error);
    ASSERT_NE(out, nullptr) << error;
    EXPECT_TRUE(out->makesFile());
    std::fputs("v 1 2 3\n", out->stream());
    // Pushes the text out of the stream's buffer, so that the checks below see a file with data
    // already written to it.
    std::fflush(out->stream());
    // written but not committed: the name does not exist yet
    EXPECT_EQ(access(path("new.obj").c_str(), F_OK), -1);
    const std::vector<std::string> meanwhile = entries();
    if (showsTemporaryWhileWriting()) {
        ASSERT_EQ(meanwhile.size(), 1u);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(meanwhile[0].rfind(".gaveron-mesh-", 0), 0u) << meanwhile[0];
    } else {
        EXPECT_TRUE(meanwhile.empty());
    }
    EXPECT_EQ(out->commit(), "");
    EXPECT_EQ(contents(path("new.obj")), "v 1 2 3\n");
    // Also shows that the named temporary is gone after the commit.
    EXPECT_EQ(entries(), std::vector<std::string>{"new.obj"});
    EXPECT_EQ(permissions(path("new.obj")), newFileMode());
}

TEST_P(OutputTargetTest, AbandonedOutputLeavesNothingAndTheOldFileIntact) {
    std::string error;
    {
        const std::unique_ptr<OutputTarget> out = OutputTarget::open({path("a.obj"), false, false}, error);
        ASSERT_NE(out, nullptr) << error;
        std::fputs("v 0 0 0\n", out->stream());
        out->abandon();
    }
    {
        // dropped without either: the same
        const std::unique_ptr<OutputTarget> out = OutputTarget::open({path("b.obj"), false, false}, error);
        ASSERT_NE(out, nullptr) << error;
        std::fputs("v 0 0 0\n", out->stream());
    }
    // Both targets are destroyed by now, so this covers an explicit abandon() and the destructor
    // on its own.
    EXPECT_TRUE(entries().empty());

    create(path("c.obj"), "complete\n");
    // Replacing is allowed here, as the open would otherwise be refused and there would be nothing
    // to abandon.
    const std::unique_ptr<OutputTarget> out = OutputTarget::open({path("c.obj"), true, false}, error);
    ASSERT_NE(out, nullptr) << error;
    std::fputs("partial", out->stream());
    out->abandon();
    // The target is still alive at this point, so abandon() itself has to clean up and not leave
    // it to the destructor.
    EXPECT_EQ(contents(path("c.obj")), "complete\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"c.obj"});
}

TEST_P(OutputTargetTest, ExistingFileIsRefusedBeforeWritingUnlessReplacedAndKeepsItsMode) {
    create(path("old.obj"), "old\n");
    // With a umask of 022 a new file would get 0644, so 0640 tells a kept mode from a fresh one.
    ASSERT_EQ(chmod(path("old.obj").c_str(), 0640), 0);
    std::string error;
    EXPECT_EQ(OutputTarget::open({path("old.obj"), false, false}, error), nullptr);
    EXPECT_EQ(error, "'" + path("old.obj") + "' already exists (add --force to replace it)");
    EXPECT_EQ(contents(path("old.obj")), "old\n");

    EXPECT_EQ(write({path("old.obj"), true, false}, "new\n"), "");
    EXPECT_EQ(contents(path("old.obj")), "new\n");
    EXPECT_EQ(permissions(path("old.obj")), 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"old.obj"});
}

TEST_P(OutputTargetTest, SymbolicLinkToAFileOrNowhereIsATakenNameAndIsItselfReplaced) {
    create(path("target.obj"), "target\n");
    ASSERT_EQ(symlink("target.obj", path("link.obj").c_str()), 0);
    ASSERT_EQ(symlink("missing.obj", path("dangling.obj").c_str()), 0);
    for (const char* name : {"link.obj", "dangling.obj"}) {
        SCOPED_TRACE(name);
        // The dangling link is refused too: the name is taken even though opening it for reading
        // would find nothing.
        EXPECT_EQ(write({path(name), false, false}, "new\n"),
                  "'" + path(name) + "' already exists (add --force to replace it)");
        EXPECT_EQ(write({path(name), true, false}, "new\n"), "");
        struct stat status {};
        // stat would follow a link and could report a regular file behind it; lstat proves that
        // the name itself is now one.
        ASSERT_EQ(lstat(path(name).c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(contents(path(name)), "new\n");
        EXPECT_EQ(permissions(path(name)), newFileMode());  // a link's own mode means nothing
    }
    // what the link led to is untouched, and nothing appeared where the dangling one led
    EXPECT_EQ(contents(path("target.obj")), "target\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"dangling.obj", "link.obj", "target.obj"}));
}

TEST_P(OutputTargetTest, UnwritablePathsAreNamedWithTheReasonBeforeAnythingIsWritten) {
    create(path("plain"), "a file, not a directory\n");
    ASSERT_EQ(mkdir(path("folder").c_str(), 0777), 0);
    ASSERT_EQ(symlink("folder", path("to-folder").c_str()), 0);
    struct Case {
        std::string target;
        std::string reason;
    };
    // all fail for root as well, unlike a directory without write permission
    const Case cases[] = {
        {path("missing/x.stl"), "No such file or directory"},
        {path("plain/x.stl"), "Not a directory"},
        {path("folder"), "Is a directory"},
        {path("to-folder"), "Is a directory"},
        {path("new-folder/"), "Is a directory"},
        {path(std::string(256, 'n')), "File name too long"},
    };
    for (const Case& unwritable : cases) {
        // The reason must not depend on the replace flag: without it, an existing folder is still
        // reported as a directory and not as a file that already exists.
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(unwritable.target + (replace ? " --force" : ""));
            std::string error;
            EXPECT_EQ(OutputTarget::open({unwritable.target, replace, false}, error), nullptr);
            EXPECT_EQ(error, "cannot write '" + unwritable.target + "': " + unwritable.reason);
        }
    }
    // rmdir succeeds only on an empty directory, so the folder's absence from the listing below
    // also shows that no temporary was left inside it.
    rmdir(path("folder").c_str());
    EXPECT_EQ(entries(), (std::vector<std::string>{"plain", "to-folder"}));
}

TEST_P(OutputTargetTest, LongestNameAndARelativeNameAreWrittenAsGiven) {
    // note: a temporary name made by adding to this one would be too long
    const std::string longest(255, 'x');
    EXPECT_EQ(write({path(longest), false, false}, "long\n"), "");
    EXPECT_EQ(contents(path(longest)), "long\n");

    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(m_directory.c_str()), 0);
    // The working directory belongs to the whole process, so the error is kept and checked only
    // after the way back. The bare name has no directory part, so the file must land in the
    // current directory.
    const std::string error = write({"here.stl", false, true}, "binary\n");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(error, "");
    EXPECT_EQ(contents(path("here.stl")), "binary\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"here.stl", longest}));
}

TEST_P(OutputTargetTest, DevicesAndPipesAreWrittenInPlaceAndNeverReplaced) {
    for (const bool replace : {false, true}) {
        std::string error;
        const std::unique_ptr<OutputTarget> out = OutputTarget::open({"/dev/null", replace, true}, error);
        ASSERT_NE(out, nullptr) << error;
        EXPECT_FALSE(out->makesFile());
        std::fputs("discarded\n", out->stream());
        EXPECT_EQ(out->commit(), "");
        // Looks at the device after the commit, when a replacement by rename would have turned it
        // into a regular file.
        struct stat status {};
        ASSERT_EQ(stat("/dev/null", &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
    }
    // /dev/full can be opened but refuses every write with ENOSPC, so the error comes after a
    // successful open.
    EXPECT_EQ(write({"/dev/full", false, false}, "x"), "cannot write '/dev/full': No space left on device");

    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0666), 0);
    std::string received;
    // Opening a pipe blocks until its other end is opened too, so the reader needs its own thread,
    // started before the write.
    std::thread reader([&] { received = contents(path("pipe")); });
    // EXPECT and not ASSERT: returning early with the thread still joinable would end the whole
    // process.
    EXPECT_EQ(write({path("pipe"), true, false}, "through the pipe\n"), "");
    // The reader returns only once the writing end is closed. Joining also makes it correct to
    // read received from this thread.
    reader.join();
    EXPECT_EQ(received, "through the pipe\n");
    struct stat status {};
    ASSERT_EQ(lstat(path("pipe").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(entries(), std::vector<std::string>{"pipe"});
}

INSTANTIATE_TEST_SUITE_P(Temporaries, OutputTargetTest, ::testing::Values(Temporary::Unnamed, Temporary::Named),
                         [](const ::testing::TestParamInfo<Temporary>& info) {
                             // The returned word becomes the end of the test's name, so the two
                             // must differ and hold no spaces or punctuation.
                             return info.param == Temporary::Named ? "Named" : "Unnamed";
                         });

TEST(OutputTarget, StandardOutputIsNamedSoInMessages) {
    // standard output on /dev/full for the test's length, so that the failure names it
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    ASSERT_EQ(dup2(full, STDOUT_FILENO), STDOUT_FILENO);
    close(full);
    // Results are collected, not checked in the loop, because a failure would be printed to
    // standard output, which leads to /dev/full until it is restored.
    std::vector<std::string> errors;
    bool anyMakesFile = false;
    for (const char* path : {"", "-"}) {
        std::string error;
        const std::unique_ptr<OutputTarget> out = OutputTarget::open({path, false, false}, error);
        if (!out) {
            errors.push_back("not opened: " + error);
            continue;
        }
        anyMakesFile = anyMakesFile || out->makesFile();
        std::fputs("lost\n", out->stream());
        errors.push_back(out->commit());
    }
    dup2(saved, STDOUT_FILENO);
    close(saved);
    EXPECT_FALSE(anyMakesFile);
    // Two equal messages, one for the empty path and one for "-"; a target that failed to open
    // would show here as "not opened: ".
    EXPECT_EQ(errors, (std::vector<std::string>(2, "cannot write standard output: No space left on device")));
}
