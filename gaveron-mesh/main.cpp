// gaveron-mesh: the geometry of the viewer's primitives on the command line. The commands are
// the entries of MeshCommands.cpp; CommandRunner runs a command line against them.
#include <string>
#include <vector>

#include "CommandRunner.h"
#include "MeshCommands.h"

int main(int argc, char** argv) {
    return runCommandLine(meshCommands(), std::vector<std::string>(argv + 1, argv + argc), GAVERON_VERSION);
}
