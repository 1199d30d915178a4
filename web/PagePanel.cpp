// The page's panel, as the viewer's window has it: each control writes the canvas setting it
// governs and prints the desktop's trace line. The page's script builds the controls from the
// description here (gaveron_panel_description) and calls gaveron_control(id, value) when one
// moves; id is the control's place in the description.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "PageCanvas.h"
#include "PageFrames.h"
#include "PagePanel.h"
#include "PanelControls.h"
#include "PanelDescription.h"

namespace {

void toggle(bool& setting, double value) {
    const int on = value != 0.0 ? 1 : 0;
    printf("value: %d\n", on);
    setting = on != 0;
}

void segments(int& setting, double value) {
    const int count = static_cast<int>(value);  // truncated, as the viewer's slider value is
    printf("value: %d\n", count);
    setting = count;
    pageCanvas().setSegments();
}

void sliderFloat(float& setting, double value) {
    const float number = static_cast<float>(value);
    printf("value: %f\n", number);
    setting = number;
}

FrameSettings& settings() { return pageCanvas().settings; }

// The controls in the panel's order; the radio buttons come from the catalog.
const std::vector<PanelControl>& controls() {
    static const std::vector<PanelControl> all = [] {
        const FrameSettings first;
        std::vector<PanelControl> list = {
            PanelControl::check(kRenderSection, kWireLabel, &FrameSettings::wireframe),
            PanelControl::check(kRenderSection, kSmoothLabel, &FrameSettings::smooth),
            PanelControl::check(kRenderSection, kFillLabel, &FrameSettings::fill),
            PanelControl::check(kRenderSection, kNormalLabel, &FrameSettings::normals),
        };
        for (const PrimitiveKind& kind : kPrimitiveKinds) {
            list.push_back(PanelControl::radio(kShapeSection, kind, kind.type == pageCanvas().shapeType()));
        }
        list.push_back(PanelControl::slider(kShapeSection, kSegmentsXSlider, pageCanvas().segmentsX,
                                            [](double v) { segments(pageCanvas().segmentsX, v); }));
        list.push_back(PanelControl::slider(kShapeSection, kSegmentsYSlider, pageCanvas().segmentsY,
                                            [](double v) { segments(pageCanvas().segmentsY, v); }));
        list.push_back(PanelControl::slider(kCameraSection, kRotateXSlider, first.rotation.x,
                                            [](double v) { sliderFloat(settings().rotation.x, v); }));
        list.push_back(PanelControl::slider(kCameraSection, kRotateYSlider, first.rotation.y,
                                            [](double v) { sliderFloat(settings().rotation.y, v); }));
        list.push_back(PanelControl::slider(kCameraSection, kRotateZSlider, first.rotation.z,
                                            [](double v) { sliderFloat(settings().rotation.z, v); }));
        list.push_back(PanelControl::slider(kCameraSection, kScaleSlider, first.scale,
                                            [](double v) { sliderFloat(settings().scale, v); }));
        return list;
    }();
    return all;
}

}  // namespace

const char* checkButtonLabel(bool FrameSettings::*setting) {
    for (const PanelControl& control : controls()) {
        if (control.kind == PanelControl::Kind::Check && control.setting == setting) return control.label;
    }
    return nullptr;
}

extern "C" {

// The panel as JSON, for the page's script: sections, then controls with their labels, ranges,
// steps and first values.
EMSCRIPTEN_KEEPALIVE const char* gaveron_panel_description() {
    static const std::string text = describePanel(controls());
    return text.c_str();
}

// The control at id moved to value (a check button 0 or 1, a radio button 1, a slider its
// value). An id the panel does not have is refused, with 0.
EMSCRIPTEN_KEEPALIVE int gaveron_control(int id, double value) {
    const std::vector<PanelControl>& all = controls();
    if (id < 0 || id >= static_cast<int>(all.size())) return 0;
    const PanelControl& control = all[id];
    switch (control.kind) {
        case PanelControl::Kind::Check:
            toggle(settings().*control.setting, value);
            break;
        case PanelControl::Kind::Radio:
            pageCanvas().setShape(control.shape);
            break;
        case PanelControl::Kind::Slider:
            control.apply(value);
            break;
    }
    drawOnNextFrame();
    return 1;
}

}  // extern "C"
