#include "MesaLibrary.h"

#include <dlfcn.h>

#include <cstring>

namespace {

// Debian's libosmesa6 and libglu1-mesa.
constexpr const char* kOsmesaName = "libOSMesa.so.8";
constexpr const char* kGluName = "libGLU.so.1";

std::string lastError() {
    const char* reason = dlerror();
    return reason ? reason : "unknown reason";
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
