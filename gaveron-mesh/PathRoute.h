#pragma once
// What an output path passes through on its way to what it names, read link by link before
// anything is opened: whether it is in /dev or /proc, or a link on the way leads there, and
// whether it names one of this process's own descriptors (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N).
#include <string>

// A path as the directory it is in and the name it has there.
struct Place {
    std::string directory;  // "." for a bare name
    std::string name;       // empty when the path ends in '/'
};

Place placeOf(const std::string& path);

struct PathRoute {
    bool throughSystem = false;  // the path, or a link on the way, is in /dev or /proc
    int descriptor = -1;         // the first of this process's descriptors it names, or -1
};

// Follows path's links as far as they lead, at most as many as the kernel would. A directory on
// the way that cannot be resolved ends the route: opening the path then says why.
PathRoute routeOf(const std::string& path);
