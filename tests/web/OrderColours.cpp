// Prints the colour `gaveron-mesh render --color-by order` gives each of COUNT triangles, from
// render's own table, one line a triangle in the order sent: "R G B", each channel a float as
// printf's %a writes it. The page's tests decode a triangle's number from render's picture by it.
#include <cstdio>
#include <cstdlib>

#include "PictureColours.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s COUNT\n", argv[0]);
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    for (long i = 0; i < count; ++i) {
        const glm::vec3 colour = orderColour(static_cast<std::size_t>(i), static_cast<std::size_t>(count));
        std::printf("%a %a %a\n", colour.r, colour.g, colour.b);
    }
    return 0;
}
