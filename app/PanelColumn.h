#pragma once
#include <FL/Fl_Group.H>

#include <vector>

// The strip on the right of the window that holds the control panel.
//
// A window scales its children from the layout it recorded last, and a pack records a new
// layout in its parent every time it fits its height to its controls. Straight under the
// window, every such refit after a resize would make the window forget its first layout: a
// few resizes would leave the canvas pixels off its place, and after a shrink to a sliver it
// would not come back at all. Under this strip the panel's refits reach only the strip, which
// places its children in proportion to the geometry they had when the strip first resized.
class PanelColumn : public Fl_Group {
public:
    PanelColumn(int x, int y, int w, int h);

    void resize(int x, int y, int w, int h) override;

    // An edge at offset in a first extent, placed in the extent now: offset * now / first, rounded
    // to the nearest pixel as the toolkit's own groups round.
    static int scaled(int offset, int now, int first);

private:
    struct Box {
        int x, y, w, h;
    };
    // The strip's first geometry and then each child's, empty until the first resize.
    std::vector<Box> firstLayout;
};
