#include "SmallestWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Pack.H>

#include <algorithm>

#include "PanelColumn.h"

namespace {

// The width a widget needs inside its pack for its label to be whole.
int labelWidthNeeded(const Fl_Widget& widget) {
    int width = 0;
    int height = 0;
    widget.measure_label(width, height);
    // a check or round button draws its label after its indicator, which is as wide as the
    // label's size, with 2 pixels on either side
    if (dynamic_cast<const Fl_Light_Button*>(&widget)) width += widget.labelsize() + 4;
    return width;
}

// The inner width the panel needs: its widest label, and each pack's frame around its controls.
int innerWidthNeeded(Fl_Group& group) {
    int width = labelWidthNeeded(group);  // a section's label stands above its frame
    for (int i = 0; i < group.children(); ++i) {
        Fl_Widget& child = *group.child(i);
        Fl_Group* inner = child.as_group();
        width = std::max(width, inner ? innerWidthNeeded(*inner) + Fl::box_dw(inner->box()) : labelWidthNeeded(child));
    }
    return width;
}

// The height a vertical pack takes once it has stacked its controls: theirs, its spacing between
// them and its frame.
int packedHeight(Fl_Pack& pack) {
    int height = Fl::box_dh(pack.box());
    for (int i = 0; i < pack.children(); ++i) {
        Fl_Pack* inner = dynamic_cast<Fl_Pack*>(pack.child(i));
        height += inner ? packedHeight(*inner) : pack.child(i)->h();
    }
    return height + pack.spacing() * std::max(0, pack.children() - 1);
}

// The smallest window extent at which `content` pixels fit from an edge first at `offset`
// (of `first`) to the window's far edge, the edge placed in proportion as the window scales it.
int smallestExtent(int content, int offset, int first) {
    int extent = content;
    while (extent - PanelColumn::scaled(offset, extent, first) < content) ++extent;
    return extent;
}

}  // namespace

WindowSize smallestWindowHoldingPanel(Fl_Pack& panel, WindowSize first) {
    const int width = innerWidthNeeded(panel) + Fl::box_dw(panel.box());
    return {smallestExtent(width, panel.x(), first.width),
            smallestExtent(packedHeight(panel), panel.y(), first.height)};
}
