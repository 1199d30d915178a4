#pragma once
// The smallest window at which every control of the panel is whole: its labels not cut by the
// panel's frame, the window's edge or the next control, and its bottom row inside the window.
#include <FL/Fl_Pack.H>

struct WindowSize {
    int width, height;
};

// For a window of the given first size whose control panel is the vertical pack `panel` of
// vertical packs, placed by the window's proportional layout. The labels are measured in their
// fonts, so the display must be open.
WindowSize smallestWindowHoldingPanel(Fl_Pack& panel, WindowSize first);
