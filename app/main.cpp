#include <FL/Fl.H>

#include <csignal>
#include <cstdio>

#include "DisplayConnection.h"
#include "HeapBehaviour.h"
#include "MyAppWindow.h"
#include "StandardDescriptors.h"
#include "ToolkitOptions.h"

int main(int, char**) {
    openClosedStandardDescriptors();
    // a reader of the trace that has gone makes a failed write, not the end of the viewer
    std::signal(SIGPIPE, SIG_IGN);
    chooseHeapBehaviour();
    // Each trace line leaves when its event is handled, also into a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // the toolkit's defaults, without its preference files (which it would rewrite)
    fixToolkitOptions();
    openDisplay();
    win = new MyAppWindow(800, 600, "Gaveron");
    if (!displayOffersOpenGL(*win->canvas)) return 1;
    win->resizable(win);
    win->keepControlsWhole();
    Fl::add_idle(MyAppWindow::idleCB, nullptr);
    win->show();  // the command line is not handed to the toolkit
    return Fl::run();
}
