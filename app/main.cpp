#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdio>
#include <cstdlib>

#include "HeapBehaviour.h"
#include "MyAppWindow.h"

namespace {

// The toolkit reports a display it cannot open through Fl::fatal with a bare "Can't open
// display: "; say which program failed and on which display instead. Like Fl::fatal, it does
// not return.
void reportDisplayUnavailable(const char*, ...) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        std::fprintf(stderr, "gaveron: no DISPLAY set\n");
    else
        std::fprintf(stderr, "gaveron: cannot open display '%s'\n", display);
    std::exit(1);
}

// Opens the display before any window needs it, so that failing to is reported as above and
// every later fatal error keeps the toolkit's own report.
void openDisplay() {
    void (*toolkitFatal)(const char*, ...) = Fl::fatal;
    Fl::fatal = reportDisplayUnavailable;
    fl_open_display();
    Fl::fatal = toolkitFatal;
}

}  // namespace

int main(int, char**) {
    // Each trace line leaves when its event is handled, also into a pipe or a file.
    chooseHeapBehaviour();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    openDisplay();
    win = new MyAppWindow(800, 600, "Gaveron");
    win->resizable(win);
    Fl::add_idle(MyAppWindow::idleCB, nullptr);
    win->show();  // the command line is not handed to the toolkit
    return Fl::run();
}
