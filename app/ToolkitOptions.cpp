#include "ToolkitOptions.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

#include <array>
#include <cstddef>

// The options' storage below is FLTK 1.3's. FLTK 1.4 has a public switch for the same end,
// Fl_Preferences::file_access(Fl_Preferences::NONE), and needs none of this.
static_assert(FL_MAJOR_VERSION == 1 && FL_MINOR_VERSION == 3, "the toolkit's options are fixed the FLTK 1.3 way");

namespace {

struct OptionDefault {
    Fl::Fl_Option option;
    bool on;
};

// The toolkit's defaults, as Fl.H documents each option and as Fl::option takes them when no
// preference file says otherwise; one row an option, in the enumeration's order.
constexpr std::array<OptionDefault, Fl::OPTION_LAST> kToolkitDefaults{{
    {Fl::OPTION_ARROW_FOCUS, false},   // arrows stop at a text's ends; Tab moves the focus
    {Fl::OPTION_VISIBLE_FOCUS, true},  // a pressed button or slider takes the keyboard focus
    {Fl::OPTION_DND_TEXT, true},
    {Fl::OPTION_SHOW_TOOLTIPS, true},
    {Fl::OPTION_FNFC_USES_GTK, true},
}};

constexpr bool everyOptionInItsRow() {
    for (std::size_t row = 0; row < kToolkitDefaults.size(); ++row) {
        if (static_cast<std::size_t>(kToolkitDefaults[row].option) != row) return false;
    }
    return true;
}
static_assert(everyOptionInItsRow(), "kToolkitDefaults holds each option once, in the enumeration's order");

// Fl keeps the options and the flag saying they were read in two private static members, and
// offers no way to set either without reading the files first. An explicit instantiation may
// name private members; this one hands their addresses to the function it defines.
struct OptionStorage {
    unsigned char (*values)[Fl::OPTION_LAST];
    unsigned char* read;
};

OptionStorage toolkitOptionStorage();

template <unsigned char (*Values)[Fl::OPTION_LAST], unsigned char* Read>
struct OptionStorageOf {
    friend OptionStorage toolkitOptionStorage() { return {Values, Read}; }
};

template struct OptionStorageOf<&Fl::options_, &Fl::options_read_>;

}  // namespace

void fixToolkitOptions() {
    const OptionStorage storage = toolkitOptionStorage();
    for (const OptionDefault& row : kToolkitDefaults) (*storage.values)[row.option] = row.on ? 1 : 0;
    *storage.read = 1;
}
