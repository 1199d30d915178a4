#pragma once
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Value_Slider.H>
#include <FL/Fl_Window.H>

#include "MyGLCanvas.h"
#include "PanelControls.h"

// The one top-level window: the GL canvas on the left, the control panel on the right. Every
// control writes its value straight into the canvas setting it governs.
class MyAppWindow : public Fl_Window {
public:
    // None of these owns its widget: the toolkit group each was created in does.
    Fl_Check_Button* wireButton;
    Fl_Check_Button* fillButton;
    Fl_Check_Button* smoothButton;
    Fl_Check_Button* normalButton;
    Fl_Value_Slider* segmentsXSlider;
    Fl_Value_Slider* segmentsYSlider;
    Fl_Value_Slider* rotateXSlider;
    Fl_Value_Slider* rotateYSlider;
    Fl_Value_Slider* rotateZSlider;
    Fl_Value_Slider* scaleSlider;
    MyGLCanvas* canvas;

    MyAppWindow(int w, int h, const char* title);
    ~MyAppWindow() override;

    // Check buttons: data is the int flag the button governs.
    static void toggleCB(Fl_Widget* widget, void* data);
    // Radio buttons: the label names the primitive; data is not used.
    static void radioButtonCB(Fl_Widget* widget, void* data);
    // Segment sliders: data is the int count; both counts then go to the primitives.
    static void segmentsCB(Fl_Widget* widget, void* data);
    // Rotation and scale sliders: data is the float setting.
    static void sliderFloatCB(Fl_Widget* widget, void* data);
    // Registered with Fl::add_idle: keeps the canvas redrawing.
    static void idleCB(void* data);

    // Called by main once the display is open (the labels are measured in their fonts), before
    // the window is shown: the window manager keeps the window from becoming smaller than the
    // size at which every control is whole.
    void keepControlsWhole();

private:
    Fl_Check_Button* addCheckButton(const char* label, int* setting);
    void addRadioButton(const char* label, bool selected);
    Fl_Value_Slider* addSlider(const SliderControl& control, double value, Fl_Callback* callback, void* setting);
};

// The one window, set by main; the callbacks reach the canvas through it.
extern MyAppWindow* win;
