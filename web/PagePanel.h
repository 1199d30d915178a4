#pragma once
// What the rest of the page asks of its panel (PagePanel.cpp).
#include "FrameSettings.h"

// The label of the check button that sets this setting; nullptr when no button does.
const char* checkButtonLabel(bool FrameSettings::*setting);
