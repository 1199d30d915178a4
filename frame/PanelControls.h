#pragma once
// The panel's words and sliders, in the order it shows them: its three sections, the four check
// buttons, and each slider's caption, range and step. The viewer's window and the page both
// build their panels from these (the radio buttons from the primitive catalog).
#include "SettingRanges.h"

struct SliderControl {
    const char* caption;  // shown above the slider
    double minimum;
    double maximum;
    bool wholeSteps;  // moves in steps of 1; otherwise continuously
};

inline constexpr const char* kRenderSection = "Render";
inline constexpr const char* kShapeSection = "Shape";
inline constexpr const char* kCameraSection = "Camera";

inline constexpr const char* kWireLabel = "Wire";
inline constexpr const char* kSmoothLabel = "Smooth";
inline constexpr const char* kFillLabel = "Fill";
inline constexpr const char* kNormalLabel = "Show Normal";

inline constexpr SliderControl kSegmentsXSlider{"SegmentsX", kSegmentsMin, kSegmentsMax, true};
inline constexpr SliderControl kSegmentsYSlider{"SegmentsY", kSegmentsMin, kSegmentsMax, true};
inline constexpr SliderControl kRotateXSlider{"RotateX", kRotationMin, kRotationMax, true};
inline constexpr SliderControl kRotateYSlider{"RotateY", kRotationMin, kRotationMax, true};
inline constexpr SliderControl kRotateZSlider{"RotateZ", kRotationMin, kRotationMax, true};
inline constexpr SliderControl kScaleSlider{"Scale", kScaleMin, kScaleMax, false};
