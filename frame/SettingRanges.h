#pragma once
// The ranges of the panel's sliders. The viewer's panel offers exactly these, and the offscreen
// renderer accepts exactly these, so every picture it makes is one the canvas can show.

constexpr int kSegmentsMin = 3;
constexpr int kSegmentsMax = 60;
constexpr int kRotationMin = -359;  // degrees; the rotation sliders move in whole degrees
constexpr int kRotationMax = 359;
constexpr double kScaleMin = 0.1;  // the scale slider moves continuously
constexpr double kScaleMax = 2.0;
