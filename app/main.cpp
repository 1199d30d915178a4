#include <FL/Fl.H>

#include "HeapBehaviour.h"
#include "MyAppWindow.h"

int main(int, char**) {
    chooseHeapBehaviour();
    win = new MyAppWindow(800, 600, "Gaveron");
    win->resizable(win);
    Fl::add_idle(MyAppWindow::idleCB, nullptr);
    win->show();  // the command line is not handed to the toolkit
    return Fl::run();
}
