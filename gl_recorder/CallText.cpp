/*
 * Turns one recorded call into its line of text and such a line back into a call. Both directions
 * are driven by a constant table with one row per entry point, built at compile time from the
 * signatures in GlCall.h. Writing looks the row up by function and picks a spelling for each value
 * by its kind; reading looks it up by name and undoes each spelling by the same kind. The reader's
 * steps are looser than the text form, so parseCall finally writes the call again and accepts only
 * an identical line.
 */
#include "CallText.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HexFloatText.h"

namespace glrecorder {
namespace {

using api::Text;

// What the text form knows of an entry point: its name, how each value it records is written,
// and how many values it records.
struct Signature {
    // Keeps the function beside its name so that a row found by name gives the enumerator back.
    GlFunction function;
    const char* name;
    int mostValues;
    Text texts[kMaxArguments];  // the first mostValues, one per value
    // For glLightfv the count depends on values already read, so it is computed from the call and
    // not stored.
    int (*valueCount)(const Call& call);
};

// Uses mostValues as the next free slot, so consecutive kinds fill texts without gaps.
constexpr void appendTexts(Signature& signature, Text text, int values) {
    for (int i = 0; i < values; ++i) signature.texts[signature.mostValues++] = text;
}

// The last parameter serves only to deduce Kinds. For glLightfv the kinds Enum, Enum, LightValues
// give texts of two Enum and four Number, and mostValues 6.
template <typename... Kinds>
constexpr Signature signatureOf(GlFunction function, const char* name, api::Signature<Kinds...> /*kinds*/) {
    Signature signature{function, name, 0, {}, &api::Signature<Kinds...>::valueCount};
    (appendTexts(signature, Kinds::kText, Kinds::kMostValues), ...);
    return signature;
}

// One row per entry point, in the order of GlFunction, made from the list of calls.
constexpr Signature kSignatures[] = {
#define GLRECORDER_TEXT_SIGNATURE(name, arity, kinds) signatureOf(GlFunction::name, #name, api::name{}),
    GLRECORDER_CALLS(GLRECORDER_TEXT_SIGNATURE)
#undef GLRECORDER_TEXT_SIGNATURE
};

// Indexes by the enumerator's number, which works because the rows and GlFunction expand from the
// same list.
const Signature& signatureOf(GlFunction function) { return kSignatures[static_cast<int>(function)]; }

struct NamedValue {
    unsigned value;
    const char* name;
};

// The primitive modes have their own table: their small values coincide with other enumerants.
constexpr NamedValue kPrimitiveModes[] = {
    {GL_POINTS, "GL_POINTS"},
    {GL_LINES, "GL_LINES"},
    {GL_LINE_LOOP, "GL_LINE_LOOP"},
    {GL_LINE_STRIP, "GL_LINE_STRIP"},
    {GL_TRIANGLES, "GL_TRIANGLES"},
    {GL_TRIANGLE_STRIP, "GL_TRIANGLE_STRIP"},
    {GL_TRIANGLE_FAN, "GL_TRIANGLE_FAN"},
    {GL_QUADS, "GL_QUADS"},
    {GL_QUAD_STRIP, "GL_QUAD_STRIP"},
    {GL_POLYGON, "GL_POLYGON"},
};

// Adding a name here changes how its value is written: a line that spells that value in hex no
// longer parses, because parseCall accepts only the spelling the writer uses.
constexpr NamedValue kEnums[] = {
    {GL_LIGHT0, "GL_LIGHT0"},
    {GL_LIGHT1, "GL_LIGHT1"},
    {GL_AMBIENT, "GL_AMBIENT"},
    {GL_DIFFUSE, "GL_DIFFUSE"},
    {GL_SPECULAR, "GL_SPECULAR"},
    {GL_POSITION, "GL_POSITION"},
    {GL_EMISSION, "GL_EMISSION"},
    {GL_SHININESS, "GL_SHININESS"},
    {GL_AMBIENT_AND_DIFFUSE, "GL_AMBIENT_AND_DIFFUSE"},
    {GL_FRONT, "GL_FRONT"},
    {GL_BACK, "GL_BACK"},
    {GL_FRONT_AND_BACK, "GL_FRONT_AND_BACK"},
    {GL_COLOR_MATERIAL, "GL_COLOR_MATERIAL"},
    {GL_LIGHTING, "GL_LIGHTING"},
    {GL_NORMALIZE, "GL_NORMALIZE"},
    {GL_DEPTH_TEST, "GL_DEPTH_TEST"},
    {GL_CULL_FACE, "GL_CULL_FACE"},
    {GL_BLEND, "GL_BLEND"},
    {GL_POLYGON_OFFSET_FILL, "GL_POLYGON_OFFSET_FILL"},
    {GL_POLYGON_OFFSET_LINE, "GL_POLYGON_OFFSET_LINE"},
    {GL_CCW, "GL_CCW"},
    {GL_CW, "GL_CW"},
    {GL_SMOOTH, "GL_SMOOTH"},
    {GL_FLAT, "GL_FLAT"},
    {GL_MODELVIEW, "GL_MODELVIEW"},
    {GL_PROJECTION, "GL_PROJECTION"},
    {GL_POINT, "GL_POINT"},
    {GL_LINE, "GL_LINE"},
    {GL_FILL, "GL_FILL"},
};

constexpr NamedValue kClearBits[] = {
    {GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
    {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"},
    {GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT"},
    {GL_ACCUM_BUFFER_BIT, "GL_ACCUM_BUFFER_BIT"},
};

template <std::size_t N>
const char* nameOf(const NamedValue (&table)[N], unsigned value) {
    for (const NamedValue& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return nullptr;
}

template <std::size_t N>
bool valueNamed(const NamedValue (&table)[N], const std::string& name, unsigned& value) {
    for (const NamedValue& entry : table) {
        if (name == entry.name) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

char* appendText(char* out, const char* text) {
    while (*text != '\0') *out++ = *text++;
    return out;
}

// Goes through a local buffer because snprintf ends its output with a NUL, which the text at out
// must not get.
char* appendHex(char* out, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return appendText(out, buffer);
}

char* appendName(char* out, const char* name, unsigned value) {
    return name ? appendText(out, name) : appendHex(out, value);  // 0x...: an enumerant without a name here
}

// Names come in table order whatever the caller's order, and bits without a name follow as one hex
// remainder: 0x4001 gives GL_COLOR_BUFFER_BIT|0x1.
char* appendClearMask(char* out, unsigned mask) {
    bool first = true;
    for (const NamedValue& bit : kClearBits) {
        if (mask & bit.value) {
            if (!first) *out++ = '|';
            out = appendText(out, bit.name);
            mask &= ~bit.value;
            first = false;
        }
    }
    // While first is still true nothing has been written, so a mask of 0 becomes 0x0 and not an
    // empty token.
    if (mask != 0 || first) {
        if (!first) *out++ = '|';
        out = appendHex(out, mask);
    }
    return out;
}

char* appendArgument(char* out, Text text, double value) {
    // only enumerants and masks are converted: a negative number has no unsigned value
    const auto asEnum = [value] { return static_cast<unsigned>(value); };
    switch (text) {
        case Text::Number:
            return appendHexFloat(out, value);
        case Text::Enum:
            return appendName(out, nameOf(kEnums, asEnum()), asEnum());
        case Text::PrimitiveMode:
            return appendName(out, nameOf(kPrimitiveModes, asEnum()), asEnum());
        case Text::ClearMask:
            return appendClearMask(out, asEnum());
    }
    return out;
}

bool parseHex(const std::string& word, unsigned& value) {
    // The bare prefix is refused here because strtoul would read the empty rest as 0 and stop at
    // its end.
    if (word.compare(0, 2, "0x") != 0 || word.size() == 2) return false;
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(word.c_str() + 2, &end, 16);
    // Where unsigned long is wider than unsigned, the range check keeps the cast below from
    // dropping high bits.
    if (*end != '\0' || parsed > UINT_MAX) return false;
    value = static_cast<unsigned>(parsed);
    return true;
}

template <std::size_t N>
bool parseEnumerant(const NamedValue (&table)[N], const std::string& word, unsigned& value) {
    return valueNamed(table, word, value) || parseHex(word, value);
}

// Splits at each bar and ORs the pieces. An empty piece, as after a trailing bar, is neither a
// name nor hex and fails the whole mask. Repeated or reordered names pass here and are caught when
// parseCall compares the text.
bool parseClearMask(const std::string& word, unsigned& mask) {
    mask = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = word.find('|', start);
        unsigned bit = 0;
        // With no bar left, the length is huge and substr clips it to the end of the word.
        if (!parseEnumerant(kClearBits, word.substr(start, bar - start), bit)) return false;
        mask |= bit;
        if (bar == std::string::npos) return true;
        start = bar + 1;
    }
}

bool parseArgument(Text text, const std::string& word, double& value) {
    unsigned enumerant = 0;
    switch (text) {
        case Text::Number: {
            char* end = nullptr;
            // strtod also takes decimals and leading white space; the comparison in parseCall
            // rejects those spellings.
            value = std::strtod(word.c_str(), &end);
            return !word.empty() && *end == '\0';
        }
        case Text::Enum:
            if (!parseEnumerant(kEnums, word, enumerant)) return false;
            break;
        case Text::PrimitiveMode:
            if (!parseEnumerant(kPrimitiveModes, word, enumerant)) return false;
            break;
        case Text::ClearMask:
            if (!parseClearMask(word, enumerant)) return false;
            break;
    }
    value = enumerant;
    return true;
}

const Signature* signatureNamed(const std::string& name) {
    for (const Signature& signature : kSignatures) {
        if (name == signature.name) return &signature;
    }
    return nullptr;
}

}  // namespace

const char* functionName(GlFunction function) { return signatureOf(function).name; }

char* appendCallText(char* out, const Call& call) {
    const Signature& signature = signatureOf(call.function);
    out = appendText(out, signature.name);
    // The second bound keeps the read inside the arguments array whatever count the call carries.
    for (int i = 0; i < call.argumentCount && i < kMaxArguments; ++i) {
        *out++ = ' ';
        // a value past the entry point's last as a number
        out = i < signature.mostValues ? appendArgument(out, signature.texts[i], call.arguments[i])
                                       : appendHexFloat(out, call.arguments[i]);
    }
    return out;
}

std::string formatCall(const Call& call) {
    char text[kCallTextMax];
    // The returned end closes the character range, so the buffer needs no NUL.
    return std::string(text, appendCallText(text, call));
}

std::optional<Call> parseCall(const std::string& line) {
    std::size_t end = line.find(' ');
    const Signature* signature = signatureNamed(line.substr(0, end));
    if (!signature) return std::nullopt;
    Call call{};
    call.function = signature->function;
    while (end != std::string::npos) {
        const std::size_t start = end + 1;
        end = line.find(' ', start);
        // Tested before the value is parsed, since the count indexes both texts and arguments;
        // mostValues never exceeds kMaxArguments, which GlCall.h asserts. A trailing space after
        // glEnd is refused here.
        if (call.argumentCount == signature->mostValues) return std::nullopt;
        double value = 0.0;
        if (!parseArgument(signature->texts[call.argumentCount], line.substr(start, end - start), value)) {
            return std::nullopt;
        }
        call.arguments[call.argumentCount++] = value;
    }
    // Catches too few values: glLightfv with GL_POSITION needs 2 + 4 = 6, and with no parameter to
    // read the count is -1, which matches nothing.
    if (call.argumentCount != signature->valueCount(call)) return std::nullopt;
    // one spelling a value: "0x1p+0" but not "1", GL_LIGHT0 but not 0x4000
    if (formatCall(call) != line) return std::nullopt;
    return call;
}

}  // namespace glrecorder
