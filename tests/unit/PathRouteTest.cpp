// What an output path passes through before gaveron-mesh opens it: /dev or /proc on the way,
// and the process's own descriptor it names. Only looked at, never written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "OutputRules.h"

namespace {

class PathRouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/gaveron-path-route-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_directory = name;
        link("to-stderr", "via-link");  // relative, and one link more on the way
        link("/dev/stderr", "to-stderr");
        link("/dev", "dev-folder");  // a directory on the way, not the last name
        link("../" + leaf() + "/plain", "up-and-back");
        link("loop-b", "loop-a");  // a loop ends where the kernel would give up
        link("loop-a", "loop-b");
        link("nowhere", "dangling");
    }

    void TearDown() override {
        for (const char* name : {"via-link", "to-stderr", "dev-folder", "up-and-back", "loop-a", "loop-b", "dangling"})
            unlink(path(name).c_str());
        rmdir(m_directory.c_str());
    }

    std::string path(const std::string& name) const { return m_directory + "/" + name; }
    std::string leaf() const { return m_directory.substr(m_directory.rfind('/') + 1); }
    void link(const std::string& target, const std::string& name) const {
        ASSERT_EQ(symlink(target.c_str(), path(name).c_str()), 0) << name;
    }

    std::string m_directory;
};

}  // namespace

TEST_F(PathRouteTest, SystemDirectoriesAndOwnDescriptorsAreFoundAlongTheLinks) {
    struct Case {
        std::string path;
        bool throughSystem;
        int descriptor;
    };
    const Case cases[] = {
        {path("plain"), false, -1},  // a free name
        {path("up-and-back"), false, -1}, {path("dangling"), false, -1},
        {path("loop-a"), false, -1},      {"/dev/null", true, -1},
        {"/dev/stdout", true, 1},         {"/dev/fd/2", true, 2},
        {"/proc/self/fd/0", true, 0},     {"/proc/thread-self/fd/1", true, 1},
        {"/proc/self/fd/99", true, 99},  // not open: named all the same
        {path("via-link"), true, 2},      {path("dev-folder/null"), true, -1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.path);
        const PathRoute route = routeOf(entry.path);
        EXPECT_EQ(route.throughSystem, entry.throughSystem);
        EXPECT_EQ(route.descriptor, entry.descriptor);
    }
}
