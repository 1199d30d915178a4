/*
 * Builds the panel's JSON by appending to one string in a single pass over the controls. Strings
 * go in through quoted, doubles through number. Sections are never looked up: a label that differs
 * from the previous control's closes the open section and starts another.
 */
#include "PanelDescription.h"

#include <cstdio>
#include <cstring>

namespace {

// The labels are the program's own words: no character in them needs escaping but these.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        // The backslash goes in ahead of the character it protects, so a"b comes out as "a\"b".
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    return out + "\"";
}

// %.17g: the shortest text that reads back as the same double, for every value here.
std::string number(double value) {
    // The longest finite result, such as -1.7976931348623157e+308, takes 24 characters and the
    // terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

const char* kindName(PanelControl::Kind kind) {
    switch (kind) {
        case PanelControl::Kind::Check:
            return "check";
        case PanelControl::Kind::Radio:
            return "radio";
        case PanelControl::Kind::Slider:
            return "slider";
    }
    return "";
}

}  // namespace

std::string describePanel(const std::vector<PanelControl>& controls) {
    std::string out = "{\"sections\": [";
    const char* section = nullptr;
    for (std::size_t id = 0; id < controls.size(); ++id) {
        const PanelControl& c = controls[id];
        // Compares text, not pointers. A section's controls must be adjacent: labels A, A, B, A
        // give three sections, the last a second A.
        if (!section || std::strcmp(section, c.section) != 0) {
            if (section) out += "]}, ";
            out += "{\"label\": " + quoted(c.section) + ", \"controls\": [";
            section = c.section;
        } else {
            out += ", ";
        }
        out += "{\"id\": " + std::to_string(id) + ", \"kind\": \"" + kindName(c.kind) +
               "\", \"label\": " + quoted(c.label) + ", \"first\": " + number(c.first);
        if (c.kind == PanelControl::Kind::Radio) {
            out += ", \"shape\": " + std::to_string(static_cast<int>(c.shape)) + ", \"name\": " + quoted(c.name);
        }
        if (c.kind == PanelControl::Kind::Slider) {
            out += ", \"min\": " + number(c.minimum) + ", \"max\": " + number(c.maximum) +
                   ", \"step\": " + number(c.step);
        }
        out += "}";
    }
    // With no controls no section was opened, and the result is {"sections": []}.
    if (section) out += "]}";
    return out + "]}";
}
