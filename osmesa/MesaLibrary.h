#pragma once
// Mesa's offscreen GL (libOSMesa) and GLU, loaded while the program runs rather than linked: a
// program that links the call recorder in place of libGL can still draw for real through them.
// Loaded once a process and never unloaded: Mesa keeps state of its own until the process ends.
#include <GL/osmesa.h>

#include <string>

class MesaLibrary {
public:
    // The libraries, loaded on the first call; nullptr with the reason in error when either
    // cannot be loaded or lacks an entry point this program calls. Throws std::bad_alloc when,
    // under a memory limit, the loader finds no room for them. Under a memory limit llvmpipe is
    // set to draw on the calling thread (LP_NUM_THREADS=0) unless LP_NUM_THREADS is set, and
    // every thread of the process to allocate from one heap.
    static const MesaLibrary* load(std::string& error);

    // A GL or GLU entry point by its name ("glBegin", "gluLookAt"), Mesa's own, never the
    // recorder's of the same name. nullptr for a GLU name GLU lacks; Mesa answers any GL name,
    // with an entry that does nothing where it knows no such function.
    OSMESAproc entryPoint(const char* name) const;

    decltype(&OSMesaCreateContextExt) createContext = nullptr;
    decltype(&OSMesaMakeCurrent) makeCurrent = nullptr;
    decltype(&OSMesaDestroyContext) destroyContext = nullptr;

private:
    MesaLibrary() = default;
    std::string open();

    void* osmesa = nullptr;
    void* glu = nullptr;
    decltype(&OSMesaGetProcAddress) procAddress = nullptr;
};
