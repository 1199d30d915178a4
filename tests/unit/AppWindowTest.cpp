// The main window, built but never shown: its controls' initial values and callbacks.
#include <gtest/gtest.h>

#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>

#include <cstring>

#include "MyAppWindow.h"
#include "RecordedCalls.h"

using testsupport::captureStdout;

namespace {

// Builds one window for the suite and drives it without an event loop: a test sets a widget's
// value, calls its callback by hand, then compares the captured output with the canvas field or
// the static counts in Shape. The window and those counts are shared, so a value set by one test
// is still there in the next. The test of the initial values therefore has to run before those
// that change them, which the order of definition gives.
class AppWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { win = new MyAppWindow(800, 600, "Gaveron"); }
    // the window lives as long as the process, as it does in the viewer

    MyGLCanvas* canvas() { return win->canvas; }

    // A widget anywhere in the window, by its label.
    static Fl_Widget* findLabelled(Fl_Group* group, const char* label) {
        // Searches depth first and returns the first exact match. A label may be null, hence the
        // check before strcmp, and as_group() gives null for a widget that holds no children.
        for (int i = 0; i < group->children(); ++i) {
            Fl_Widget* child = group->child(i);
            if (child->label() && std::strcmp(child->label(), label) == 0) return child;
            if (Fl_Group* inner = child->as_group()) {
                if (Fl_Widget* found = findLabelled(inner, label)) return found;
            }
        }
        return nullptr;
    }

    // The cast is unchecked: the label must belong to a button. A label that is not found stays
    // null through the cast.
    static Fl_Button* radio(const char* label) { return static_cast<Fl_Button*>(findLabelled(win, label)); }
};

}  // namespace

TEST_F(AppWindowTest, CanvasFillsTheLeftOfTheWindow) {
    EXPECT_STREQ(win->label(), "Gaveron");
    EXPECT_EQ(win->w(), 800);
    EXPECT_EQ(win->h(), 600);
    // With a margin of 10, the height is 600 - 2 * 10 = 580, and the canvas ends at x = 650, which
    // leaves 150 for the panel.
    EXPECT_EQ(canvas()->x(), 10);
    EXPECT_EQ(canvas()->y(), 10);
    EXPECT_EQ(canvas()->w(), 640);
    EXPECT_EQ(canvas()->h(), 580);
    EXPECT_EQ(win->child(0), canvas()) << "the canvas is created before the panel";
}

TEST_F(AppWindowTest, ControlsStartAtTheCanvasDefaults) {
    EXPECT_EQ(win->wireButton->value(), 0);
    EXPECT_EQ(win->smoothButton->value(), 0);
    EXPECT_EQ(win->fillButton->value(), 1);
    EXPECT_EQ(win->normalButton->value(), 0);
    // Read from a fresh slider, so the expected step follows the toolkit's own default instead of
    // repeating a number.
    const double toolkitStep = Fl_Value_Slider(0, 0, 10, 10).step();
    struct SliderCase {
        Fl_Value_Slider* slider;
        double value, minimum, maximum, step;
    };
    const SliderCase sliders[] = {
        {win->segmentsXSlider, 10, 3, 60, 1},
        {win->segmentsYSlider, 10, 3, 60, 1},
        {win->rotateXSlider, 0, -359, 359, 1},
        {win->rotateYSlider, 0, -359, 359, 1},
        {win->rotateZSlider, 0, -359, 359, 1},
        {win->scaleSlider, 1, 0.1, 2.0, toolkitStep},  // the scale keeps the toolkit's step
    };
    for (const SliderCase& s : sliders) {
        SCOPED_TRACE(s.minimum);
        EXPECT_EQ(s.slider->value(), s.value);
        EXPECT_EQ(s.slider->minimum(), s.minimum);
        EXPECT_EQ(s.slider->maximum(), s.maximum);
        EXPECT_EQ(s.slider->step(), s.step);
        EXPECT_EQ(s.slider->type(), FL_HOR_SLIDER);
    }
    const char* const shapes[] = {"Cube", "Cylinder", "Cone", "Sphere", "Special"};
    for (const char* label : shapes) {
        SCOPED_TRACE(label);
        // Stops the test here on a missing button, since the next lines dereference it.
        ASSERT_NE(radio(label), nullptr);
        EXPECT_EQ(radio(label)->type(), FL_RADIO_BUTTON);
        // Cube alone starts pressed, matching the canvas's starting shape.
        EXPECT_EQ(radio(label)->value(), std::strcmp(label, "Cube") == 0 ? 1 : 0);
    }
    for (const char* caption :
         {"SegmentsX", "SegmentsY", "RotateX", "RotateY", "RotateZ", "Scale", "Render", "Shape", "Camera"}) {
        EXPECT_NE(findLabelled(win, caption), nullptr) << caption;
    }
}

TEST_F(AppWindowTest, CheckButtonsPrintAndStoreTheirValue) {
    struct Case {
        Fl_Check_Button* button;
        int* setting;
    };
    const Case cases[] = {{win->wireButton, &canvas()->wireframeOn},
                          {win->smoothButton, &canvas()->smoothOn},
                          {win->fillButton, &canvas()->fillOn},
                          {win->normalButton, &canvas()->normalsOn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->label());
        // Going on, off and on again shows both changes being stored, whatever the setting held
        // before.
        for (int value : {1, 0, 1}) {
            // Setting a value from code does not run an FLTK widget's callback, so do_callback()
            // below stands in for the click.
            c.button->value(value);
            EXPECT_EQ(captureStdout([&] { c.button->do_callback(); }), "value: " + std::to_string(value) + "\n");
            EXPECT_EQ(*c.setting, value);
        }
    }
}

TEST_F(AppWindowTest, SegmentSlidersPrintTheCountAndPassBothOn) {
    // Each callback passes both counts on, so the one that is not being moved must start from a
    // known value: 25 for X has to give 25 and 10, then 3 for Y gives 25 and 3.
    canvas()->segmentsX = 10;
    canvas()->segmentsY = 10;
    win->segmentsXSlider->value(25);
    EXPECT_EQ(captureStdout([] { win->segmentsXSlider->do_callback(); }), "value: 25\n");
    EXPECT_EQ(canvas()->segmentsX, 25);
    EXPECT_EQ(Shape::m_segmentsX, 25);
    EXPECT_EQ(Shape::m_segmentsY, 10);
    win->segmentsYSlider->value(3);
    EXPECT_EQ(captureStdout([] { win->segmentsYSlider->do_callback(); }), "value: 3\n");
    EXPECT_EQ(canvas()->segmentsY, 3);
    EXPECT_EQ(Shape::m_segmentsX, 25);
    EXPECT_EQ(Shape::m_segmentsY, 3);
}

TEST_F(AppWindowTest, RotationAndScaleSlidersPrintSixDecimalsAndStoreFloats) {
    struct Case {
        Fl_Value_Slider* slider;
        float* setting;
        double value;
        const char* printed;
    };
    // These values are exact in binary, 1.25 included, so the stored float can be compared with
    // ==.
    const Case cases[] = {
        {win->rotateXSlider, &canvas()->rotation.x, -30, "value: -30.000000\n"},
        {win->rotateYSlider, &canvas()->rotation.y, 45, "value: 45.000000\n"},
        {win->rotateZSlider, &canvas()->rotation.z, 359, "value: 359.000000\n"},
        {win->scaleSlider, &canvas()->scaleFactor, 1.25, "value: 1.250000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        c.slider->value(c.value);
        EXPECT_EQ(captureStdout([&] { c.slider->do_callback(); }), c.printed);
        EXPECT_EQ(*c.setting, static_cast<float>(c.value));
    }
}

TEST_F(AppWindowTest, RadioButtonsSelectThePrimitiveByLabel) {
    struct Case {
        const char* label;
        Shape* shape;
        int type;
    };
    // Cube comes last because it is the default: starting with Special makes the first case a
    // change too, and no shape repeats the one before it.
    const Case cases[] = {{"Special", canvas()->torus, 4},
                          {"Cylinder", canvas()->cylinder, 1},
                          {"Cone", canvas()->cone, 2},
                          {"Sphere", canvas()->sphere, 3},
                          {"Cube", canvas()->cube, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The button's value is left alone; the callback goes by the label.
        EXPECT_EQ(captureStdout([&] { radio(c.label)->do_callback(); }),
                  "set shape to: " + std::to_string(c.type) + "\n");
        EXPECT_EQ(canvas()->currentShape, c.shape);
    }
}

TEST_F(AppWindowTest, UnknownRadioLabelDoesNothing) {
    // The canvas calls this primitive torus, but its button is labelled Special, so the label
    // Torus matches none.
    Fl_Button stray(0, 0, 10, 10, "Torus");
    // Starting from the sphere makes a fallback to the cube visible.
    canvas()->currentShape = canvas()->sphere;
    EXPECT_EQ(captureStdout([&] { MyAppWindow::radioButtonCB(&stray, nullptr); }), "");
    EXPECT_EQ(canvas()->currentShape, canvas()->sphere);
}
