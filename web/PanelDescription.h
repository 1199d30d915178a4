#pragma once
// One control of the page's panel, and the panel's description as JSON for the page's script.
#include <string>
#include <vector>

#include "FrameSettings.h"
#include "PanelControls.h"
#include "PrimitiveCatalog.h"

struct PanelControl {
    enum class Kind { Check, Radio, Slider };

    Kind kind;
    const char* section;
    const char* label;  // a slider's caption
    double first;       // the first value: 0 or 1 for a button
    OBJ_TYPE shape;     // what a radio button selects
    const char* name;   // and the primitive's name, as links and gaveron-mesh spell it
    double minimum;     // a slider's range and step (0: continuous)
    double maximum;
    double step;
    bool FrameSettings::*setting;  // what a check button sets
    void (*apply)(double value);   // a slider's setting, written

    static PanelControl check(const char* section, const char* label, bool FrameSettings::*setting) {
        const bool first = FrameSettings{}.*setting;
        return {Kind::Check, section, label, first ? 1.0 : 0.0, SHAPE_CUBE, "", 0.0, 1.0, 1.0, setting, nullptr};
    }
    static PanelControl radio(const char* section, const PrimitiveKind& kind, bool selected) {
        const double first = selected ? 1.0 : 0.0;
        return {Kind::Radio, section, kind.label, first, kind.type, kind.name, 0.0, 1.0, 1.0, nullptr, nullptr};
    }
    static PanelControl slider(const char* section, const SliderControl& control, double first, void (*apply)(double)) {
        return {Kind::Slider,
                section,
                control.caption,
                first,
                SHAPE_CUBE,
                "",
                control.minimum,
                control.maximum,
                control.wholeSteps ? 1.0 : 0.0,
                nullptr,
                apply};
    }
};

// {"sections": [{"label": ..., "controls": [{"id", "kind", "label", "first", ...}]}]}; a control's
// id is its place in controls.
std::string describePanel(const std::vector<PanelControl>& controls);
