#include "DisplayConnection.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <GL/glx.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// The display DISPLAY names, for messages; null when it names none.
const char* displayName() {
    const char* display = std::getenv("DISPLAY");
    return display == nullptr || *display == '\0' ? nullptr : display;
}

// The toolkit reports a display it cannot open through Fl::fatal with a bare "Can't open
// display: "; say which program failed and on which display instead. Like Fl::fatal, it does
// not return.
void reportDisplayUnavailable(const char*, ...) {
    if (displayName() == nullptr)
        std::fprintf(stderr, "gaveron: no DISPLAY set\n");
    else
        std::fprintf(stderr, "gaveron: cannot open display '%s'\n", displayName());
    std::exit(1);
}

void reportToolkitMessage(const char* format, std::va_list arguments) {
    std::fputs("gaveron: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
}

void reportToolkitWarning(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    reportToolkitMessage(format, arguments);
    va_end(arguments);
}

// The toolkit's fatal errors end the process, with status 1 as its own report does.
void reportToolkitFatal(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    reportToolkitMessage(format, arguments);
    va_end(arguments);
    std::exit(1);
}

}  // namespace

void openDisplay() {
    Fl::fatal = reportDisplayUnavailable;
    fl_open_display();
    Fl::warning = reportToolkitWarning;
    Fl::error = reportToolkitWarning;
    Fl::fatal = reportToolkitFatal;
}

bool displayOffersOpenGL(Fl_Gl_Window& canvas) {
    int errorBase = 0;
    int eventBase = 0;
    // asked first: choosing a visual on a display without GLX would print Xlib's own warning
    if (!glXQueryExtension(fl_display, &errorBase, &eventBase)) {
        std::fprintf(stderr, "gaveron: display '%s' offers no OpenGL (no GLX extension)\n", DisplayString(fl_display));
        return false;
    }
    if (!canvas.can_do()) {
        std::fprintf(stderr, "gaveron: display '%s' offers no OpenGL visual of the kind the view needs\n",
                     DisplayString(fl_display));
        return false;
    }
    return true;
}
