#include "PanelColumn.h"

int PanelColumn::scaled(int offset, int now, int first) {
    if (first <= 0) return offset;
    return (offset * now + first / 2) / first;
}

PanelColumn::PanelColumn(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {}

void PanelColumn::resize(int x, int y, int w, int h) {
    if (firstLayout.empty()) {
        // the children are never added to or removed after the window is built
        firstLayout.push_back({this->x(), this->y(), this->w(), this->h()});
        for (int i = 0; i < children(); ++i) {
            const Fl_Widget* c = child(i);
            firstLayout.push_back({c->x(), c->y(), c->w(), c->h()});
        }
    }
    // only the strip's own box: its children are placed below, not scaled by the group
    Fl_Widget::resize(x, y, w, h);  // NOLINT(bugprone-parent-virtual-call)
    const Box& strip = firstLayout[0];
    for (int i = 0; i < children(); ++i) {
        const Box& first = firstLayout[1 + i];
        const int left = x + scaled(first.x - strip.x, w, strip.w);
        const int top = y + scaled(first.y - strip.y, h, strip.h);
        const int right = x + scaled(first.x + first.w - strip.x, w, strip.w);
        const int bottom = y + scaled(first.y + first.h - strip.y, h, strip.h);
        child(i)->resize(left, top, right - left, bottom - top);
    }
}
