#include "MesaLibrary.h"

#include <dlfcn.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "MemoryLimit.h"

namespace {

// Debian's libosmesa6 and libglu1-mesa.
constexpr const char* kOsmesaName = "libOSMesa.so.8";
constexpr const char* kGluName = "libGLU.so.1";

// llvmpipe, Mesa's software rasterizer, starts a thread per core, each with a stack and a malloc
// arena of its own (some 150 MiB of address space a thread), and a thread or a buffer it cannot
// get ends the process by a signal or leaves it waiting for good. Under a memory limit it draws
// on the calling thread instead, unless the user has chosen a number: the pixels are the same,
// and a 4096x4096 picture takes some 0.3 s longer. Mesa's other threads (its shader cache's)
// then take from the one heap too: a thread's own arena reserves 64 MiB of address space, at a
// moment that varies from run to run.
constexpr const char* kThreadsVariable = "LP_NUM_THREADS";
constexpr const char* kCallingThreadOnly = "0";
constexpr int kOneHeap = 1;

void drawWithinMemoryLimit() {
    if (!memoryIsLimited()) return;
    setenv(kThreadsVariable, kCallingThreadOnly, 0);  // llvmpipe reads it at its first context
    mallopt(M_ARENA_MAX, kOneHeap);                   // before any thread of Mesa's starts
}

// What the dynamic loader says when a mapping or an allocation fails ("libLLVM-15.so.1: failed
// to map segment from shared object"), as opposed to a library missing or damaged.
constexpr const char* kLoaderWordsForMemory[] = {"failed to map segment", "cannot map",    "cannot allocate",
                                                 "cannot create",         "cannot extend", "out of memory"};

bool saysMemoryRanOut(const char* reason) {
    for (const char* words : kLoaderWordsForMemory) {
        if (std::strstr(reason, words)) return true;
    }
    return false;
}

// Why the last dlopen failed; a failure for want of room under a memory limit is memory running
// out, not a Mesa that is not there.
std::string lastError() {
    const char* reason = dlerror();
    if (!reason) return "unknown reason";
    if (memoryIsLimited() && saysMemoryRanOut(reason)) throw std::bad_alloc();
    return reason;
}

template <typename Function>
bool find(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    return slot != nullptr;
}

}  // namespace

const MesaLibrary* MesaLibrary::load(std::string& error) {
    static MesaLibrary library;
    static const std::string problem = library.open();
    error = problem;
    return problem.empty() ? &library : nullptr;
}

// How the names bind. Inside libOSMesa, Mesa calls its own functions directly, never by name,
// and the program exports none of the recorder's entry points (nothing it links asks for them),
// so no library can bind to the recorder's glVertex3f and the rest; the back end takes Mesa's
// entry points from Mesa by name (entryPoint). GLU, though, calls glMultMatrixd and glTranslated
// by name: libOSMesa goes into the global scope so that those names find Mesa's, ahead of the
// libOpenGL that GLU is linked with, which would send them to no context and leave the camera
// unset without a word. (RTLD_DEEPBIND would bind GLU to that libOpenGL, and the sanitizers
// refuse it.)
std::string MesaLibrary::open() {
    drawWithinMemoryLimit();
    osmesa = dlopen(kOsmesaName, RTLD_NOW | RTLD_GLOBAL);
    if (!osmesa) return "cannot load Mesa's offscreen GL: " + lastError();
    glu = dlopen(kGluName, RTLD_NOW | RTLD_LOCAL);
    if (!glu) return "cannot load GLU: " + lastError();
    const bool found = find(osmesa, "OSMesaCreateContextExt", createContext) &&
                       find(osmesa, "OSMesaMakeCurrent", makeCurrent) &&
                       find(osmesa, "OSMesaDestroyContext", destroyContext) &&
                       find(osmesa, "OSMesaGetProcAddress", procAddress);
    if (!found) return std::string(kOsmesaName) + " is not Mesa's offscreen GL: " + lastError();
    return "";
}

OSMESAproc MesaLibrary::entryPoint(const char* name) const {
    if (std::strncmp(name, "glu", 3) == 0) {
        OSMESAproc function = nullptr;
        find(glu, name, function);
        return function;
    }
    return procAddress(name);
}
