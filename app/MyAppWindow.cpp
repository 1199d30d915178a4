/*
 * Builds the window's widget tree and carries each control's value into the canvas. The
 * constructor hands a check button or slider the address of one canvas field as callback data, and
 * the static callbacks write through that pointer. Shape and segment changes also call the canvas
 * through win, so win must be set before events are handled. The other callbacks only store a
 * value, which shows once idleCB has asked for another frame.
 */
#include "MyAppWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Pack.H>
#include <FL/Fl_Round_Button.H>

#include "PanelColumn.h"
#include "PanelControls.h"
#include "PrimitiveCatalog.h"
#include "SettingRanges.h"
#include "SmallestWindow.h"
#include "TraceLine.h"

MyAppWindow* win = nullptr;

namespace {

// In an 800 by 600 window these make the canvas 640 by 580 at (10, 10), so it ends at x = 650,
// where the panel begins.
constexpr int kCanvasMargin = 10;
constexpr int kPanelWidth = 150;
constexpr int kPanelTop = 30;
constexpr int kSectionWidth = 100;
constexpr int kSectionSpacing = 30;
constexpr int kControlWidth = kPanelWidth - 20;  // the packs stretch each control to their own width
constexpr int kControlHeight = 20;

// Returns with the section as the current group: widgets created next become its children until
// the caller ends it. The toolkit keeps the label's pointer, not a copy, so the text must outlive
// the section.
Fl_Pack* beginSection(int windowWidth, int windowHeight, const char* label) {
    Fl_Pack* section = new Fl_Pack(windowWidth - kSectionWidth, kPanelTop, kSectionWidth, windowHeight, label);
    section->box(FL_DOWN_FRAME);
    section->labelfont(FL_HELVETICA_BOLD);
    section->type(Fl_Pack::VERTICAL);
    section->spacing(0);
    section->begin();
    return section;
}

}  // namespace

// Creation order matters: keepControlsWhole finds the strip as child 1 of the window and the panel
// as child 0 of the strip.
MyAppWindow::MyAppWindow(int w, int h, const char* title) : Fl_Window(w, h, title) {
    // WM_CLASS "gaveron", "Gaveron": the class a desktop groups the window with its launcher by
    // (the desktop entry's StartupWMClass)
    xclass("gaveron");
    begin();
    // the canvas comes first, so every control can take its initial value from it
    canvas = new MyGLCanvas(kCanvasMargin, kCanvasMargin, w - kPanelWidth - kCanvasMargin, h - 2 * kCanvasMargin,
                            nullptr);

    // the panel's own strip keeps the window's proportional layout from drifting
    PanelColumn* column = new PanelColumn(w - kPanelWidth, 0, kPanelWidth, h);
    column->begin();
    // Positions count from the window, not from the enclosing group, so the strip's x is repeated
    // here.
    Fl_Pack* panel = new Fl_Pack(w - kPanelWidth, kPanelTop, kPanelWidth, h, "");
    panel->box(FL_DOWN_FRAME);
    panel->type(Fl_Pack::VERTICAL);
    // Each section's label is drawn in this gap, above the section's frame.
    panel->spacing(kSectionSpacing);
    panel->begin();

    beginSection(w, h, kRenderSection);
    wireButton = addCheckButton(kWireLabel, &canvas->wireframeOn);
    smoothButton = addCheckButton(kSmoothLabel, &canvas->smoothOn);
    fillButton = addCheckButton(kFillLabel, &canvas->fillOn);
    normalButton = addCheckButton(kNormalLabel, &canvas->normalsOn);
    Fl_Group::current()->end();

    beginSection(w, h, kShapeSection);
    // This sets only the mark and runs no callback, so it agrees with the picture only if the
    // canvas itself starts with the cube.
    for (const PrimitiveKind& shape : kPrimitiveKinds) addRadioButton(shape.label, shape.type == SHAPE_CUBE);
    segmentsXSlider = addSlider(kSegmentsXSlider, canvas->segmentsX, segmentsCB, &canvas->segmentsX);
    segmentsYSlider = addSlider(kSegmentsYSlider, canvas->segmentsY, segmentsCB, &canvas->segmentsY);
    Fl_Group::current()->end();

    beginSection(w, h, kCameraSection);
    rotateXSlider = addSlider(kRotateXSlider, canvas->rotation.x, sliderFloatCB, &canvas->rotation.x);
    rotateYSlider = addSlider(kRotateYSlider, canvas->rotation.y, sliderFloatCB, &canvas->rotation.y);
    rotateZSlider = addSlider(kRotateZSlider, canvas->rotation.z, sliderFloatCB, &canvas->rotation.z);
    // the scale keeps the toolkit's default step and so moves continuously
    scaleSlider = addSlider(kScaleSlider, canvas->scaleFactor, sliderFloatCB, &canvas->scaleFactor);
    Fl_Group::current()->end();

    panel->end();
    column->end();
    end();
}

MyAppWindow::~MyAppWindow() = default;

Fl_Check_Button* MyAppWindow::addCheckButton(const char* label, int* setting) {
    Fl_Check_Button* button = new Fl_Check_Button(0, 0, kControlWidth, kControlHeight, label);
    button->value(*setting);
    button->callback(toggleCB, setting);
    return button;
}

void MyAppWindow::addRadioButton(const char* label, bool selected) {
    Fl_Round_Button* button = new Fl_Round_Button(0, 0, kControlWidth, kControlHeight, label);
    button->type(FL_RADIO_BUTTON);
    button->down_box(FL_ROUND_DOWN_BOX);
    if (selected) button->value(1);
    button->callback(radioButtonCB);
}

// The setting's type must be the one the callback casts to, int for segmentsCB and float for
// sliderFloatCB; void* hides a mismatch from the compiler.
Fl_Value_Slider* MyAppWindow::addSlider(const SliderControl& control, double value, Fl_Callback* callback,
                                        void* setting) {
    new Fl_Box(0, 0, kControlWidth, kControlHeight, control.caption);
    Fl_Value_Slider* slider = new Fl_Value_Slider(0, 0, kControlWidth, kControlHeight, "");
    slider->align(FL_ALIGN_TOP);
    slider->type(FL_HOR_SLIDER);
    slider->bounds(control.minimum, control.maximum);
    if (control.wholeSteps) slider->step(1);
    slider->value(value);
    slider->callback(callback, setting);
    return slider;
}

void MyAppWindow::toggleCB(Fl_Widget* widget, void* data) {
    // the toolkit keeps a button's state in a char, 0 or 1
    const int value = static_cast<unsigned char>(static_cast<Fl_Check_Button*>(widget)->value());
    traceLine("value: %d\n", value);
    *static_cast<int*>(data) = value;
}

void MyAppWindow::radioButtonCB(Fl_Widget* widget, void*) {
    // the labels are compared in the panel's order, exactly
    const PrimitiveKind* shape = primitiveKindLabelled(widget->label());
    // A label the catalog does not know leaves the current shape in place.
    if (shape) win->canvas->setShape(shape->type);
}

void MyAppWindow::segmentsCB(Fl_Widget* widget, void* data) {
    // The cast drops any fraction: 7.9 becomes 7.
    const int value = static_cast<int>(static_cast<Fl_Value_Slider*>(widget)->value());
    traceLine("value: %d\n", value);
    *static_cast<int*>(data) = value;
    // Must follow the write above: the call passes no counts.
    win->canvas->setSegments();
}

void MyAppWindow::sliderFloatCB(Fl_Widget* widget, void* data) {
    const float value = static_cast<float>(static_cast<Fl_Value_Slider*>(widget)->value());
    traceLine("value: %f\n", value);
    *static_cast<float*>(data) = value;
}

void MyAppWindow::idleCB(void*) { win->canvas->redraw(); }

void MyAppWindow::keepControlsWhole() {
    // the panel's strip comes after the canvas and holds the outer pack alone
    Fl_Pack& panel = *static_cast<Fl_Pack*>(child(1)->as_group()->child(0));
    // Call this while the window still has its first size, since that is the base for the
    // proportions. With the panel at 650 of 800 and needing 150 pixels, a width of 797 leaves 149
    // and 798 is the smallest that fits.
    const WindowSize smallest = smallestWindowHoldingPanel(panel, {w(), h()});
    // No maximum is given, so the window may grow freely.
    size_range(smallest.width, smallest.height);
}
