#include "CallDecimals.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {

using glrecorder::api::Text;

// How a value is written in decimal, from the C type of the parameter it was sent in.
enum class Precision : char { NotANumber, Float, Double };

template <typename Kind>
constexpr Precision precisionOf() {
    using Type = typename Kind::Type;
    if (Kind::kText != Text::Number) return Precision::NotANumber;
    if (std::is_same_v<Type, GLfloat> || std::is_same_v<Type, const GLfloat*>) return Precision::Float;
    return Precision::Double;  // doubles, and ints, which a double holds exactly
}

struct Precisions {
    Precision of[glrecorder::kMaxArguments];
    int count;
};

template <typename Kind>
constexpr void appendPrecisions(Precisions& precisions) {
    for (int i = 0; i < Kind::kMostValues; ++i) precisions.of[precisions.count++] = precisionOf<Kind>();
}

template <typename... Kinds>
constexpr Precisions precisionsOf(glrecorder::api::Signature<Kinds...> /*kinds*/) {
    Precisions precisions{{}, 0};
    (appendPrecisions<Kinds>(precisions), ...);
    return precisions;
}

// One row per entry point, in the order of GlFunction, made from the list of calls.
constexpr Precisions kPrecisions[] = {
#define GAVERON_CALL_PRECISIONS(name, arity, kinds) precisionsOf(glrecorder::api::name{}),
    GLRECORDER_CALLS(GAVERON_CALL_PRECISIONS)
#undef GAVERON_CALL_PRECISIONS
};

// The fewest significant digits that read back as value at its precision.
char* appendShortest(char* out, double value, Precision precision) {
    const int most = precision == Precision::Float ? 9 : 17;
    int length = 0;
    for (int digits = 1; digits <= most; ++digits) {
        length = std::snprintf(out, 26, "%.*g", digits, value);
        const bool readsBack = precision == Precision::Float ? std::strtof(out, nullptr) == static_cast<float>(value)
                                                             : std::strtod(out, nullptr) == value;
        if (readsBack) break;  // a NaN never reads back equal: its text at the most digits stays
    }
    return out + length;
}

}  // namespace

char* appendCallDecimals(char* out, const glrecorder::Call& call) {
    const Precisions& precisions = kPrecisions[static_cast<int>(call.function)];
    char* const start = out;
    for (int i = 0; i < call.argumentCount && i < precisions.count; ++i) {
        if (precisions.of[i] == Precision::NotANumber) continue;
        if (out != start) *out++ = ' ';
        out = appendShortest(out, call.arguments[i], precisions.of[i]);
    }
    return out;
}
