// A key released over the page's canvas, traced as the viewer traces one. The viewer's toolkit
// names a key by its code (FLTK's: the X keysym, FL_Enter, FL_F + 1, FL_Left, ...; a character
// key by its unshifted character), and the trace line prints that int with %c: its low byte
// alone, raw. The browser names a key by its place on the keyboard (KeyboardEvent.code) and by
// the character it types: the keys that type none are found by their place in the table here,
// the others by their character, whose keysym has the character's low byte for Latin-1 and for
// every character X names by its Unicode value.
#include <emscripten/emscripten.h>

#include <FL/Enumerations.H>

#include <cstdio>
#include <cstring>

namespace {

struct KeyPlace {
    const char* code;  // KeyboardEvent.code
    int key;           // the toolkit's code for the key there
};

constexpr KeyPlace kKeyPlaces[] = {
    {"Enter", FL_Enter},
    {"Tab", FL_Tab},
    {"Backspace", FL_BackSpace},
    {"Escape", FL_Escape},
    {"Delete", FL_Delete},
    {"Insert", FL_Insert},
    {"Home", FL_Home},
    {"End", FL_End},
    {"PageUp", FL_Page_Up},
    {"PageDown", FL_Page_Down},
    {"ArrowLeft", FL_Left},
    {"ArrowUp", FL_Up},
    {"ArrowRight", FL_Right},
    {"ArrowDown", FL_Down},
    {"ShiftLeft", FL_Shift_L},
    {"ShiftRight", FL_Shift_R},
    {"ControlLeft", FL_Control_L},
    {"ControlRight", FL_Control_R},
    {"AltLeft", FL_Alt_L},
    {"AltRight", FL_Alt_R},
    {"MetaLeft", FL_Meta_L},
    {"MetaRight", FL_Meta_R},
    {"CapsLock", FL_Caps_Lock},
    {"NumLock", FL_Num_Lock},
    {"ScrollLock", FL_Scroll_Lock},
    {"Pause", FL_Pause},
    {"PrintScreen", FL_Print},
    {"ContextMenu", FL_Menu},
    // the toolkit names the keypad's keys by what they type with Num Lock on, whether it is or not
    {"NumpadEnter", FL_KP_Enter},
    {"Numpad0", FL_KP + '0'},
    {"Numpad1", FL_KP + '1'},
    {"Numpad2", FL_KP + '2'},
    {"Numpad3", FL_KP + '3'},
    {"Numpad4", FL_KP + '4'},
    {"Numpad5", FL_KP + '5'},
    {"Numpad6", FL_KP + '6'},
    {"Numpad7", FL_KP + '7'},
    {"Numpad8", FL_KP + '8'},
    {"Numpad9", FL_KP + '9'},
    {"NumpadDecimal", FL_KP + '.'},
    {"NumpadAdd", FL_KP + '+'},
    {"NumpadSubtract", FL_KP + '-'},
    {"NumpadMultiply", FL_KP + '*'},
    {"NumpadDivide", FL_KP + '/'},
    {"NumpadEqual", FL_KP + '='},
};

// F1 to F35, the toolkit's FL_F + n; 0 for any other place
int functionKey(const char* code) {
    if (code[0] != 'F' || code[1] < '1' || code[1] > '9') return 0;
    int number = 0;
    for (const char* digit = code + 1; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9' || number > FL_F_Last - FL_F) return 0;
        number = 10 * number + (*digit - '0');
    }
    return FL_F + number <= FL_F_Last ? FL_F + number : 0;
}

int keyAt(const char* code) {
    for (const KeyPlace& place : kKeyPlaces) {
        if (std::strcmp(place.code, code) == 0) return place.key;
    }
    return functionKey(code);
}

}  // namespace

extern "C" {

// A key came up over the canvas: code is its place (KeyboardEvent.code), character the code
// point it types without Shift, in lower case, or 0 when it types none. The line is the
// viewer's, its byte shown as itself where it is printable ASCII and as \xNN elsewhere (the
// page's log holds text; the viewer writes the raw byte). A key the page cannot name prints
// nothing, and so does Escape: the viewer ends at its press, before its release is seen.
EMSCRIPTEN_KEEPALIVE void gaveron_key_released(const char* code, int character) {
    int key = keyAt(code);
    if (key == 0) key = character;
    if (key == 0 || key == FL_Escape) return;
    const unsigned char byte = static_cast<unsigned char>(key);  // what %c prints of an int
    if (byte >= 0x20 && byte < 0x7f) {
        printf("keyboard event: key pressed: %c\n", byte);
    } else {
        printf("keyboard event: key pressed: \\x%02x\n", byte);
    }
}

}  // extern "C"
