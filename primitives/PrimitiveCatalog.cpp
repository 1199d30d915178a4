#include "PrimitiveCatalog.h"

#include <limits>
#include <string>

namespace {

template <typename Matches>
const PrimitiveKind* findKind(Matches matches) {
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        if (matches(kind)) return &kind;
    }
    return nullptr;
}

std::string joinedNames() {
    std::string text;
    const std::size_t count = std::size(kPrimitiveKinds);
    for (std::size_t i = 0; i < count; ++i) {
        // With five rows, i = 1 to 3 put a comma before the name and i = 4 puts " or ".
        if (i > 0) text += i + 1 == count ? " or " : ", ";
        text += kPrimitiveKinds[i].name;
    }
    return text;
}

}  // namespace

const PrimitiveKind* primitiveKindNamed(std::string_view name) {
    return findKind([name](const PrimitiveKind& kind) { return name == kind.name; });
}

const PrimitiveKind* primitiveKindLabelled(std::string_view label) {
    return findKind([label](const PrimitiveKind& kind) { return label == kind.label; });
}

const PrimitiveKind* primitiveKindOf(OBJ_TYPE type) {
    return findKind([type](const PrimitiveKind& kind) { return type == kind.type; });
}

const char* primitiveNamesText() {
    // Built on the first call and kept, so the returned pointer outlives the call.
    static const std::string text = joinedNames();
    return text.c_str();
}

Shape& PrimitiveSet::of(OBJ_TYPE type) {
    const PrimitiveKind* kind = primitiveKindOf(type);
    return kind ? kind->in(*this) : cube;
}

namespace {

constexpr std::uint64_t kMostCount = std::numeric_limits<std::uint64_t>::max();

// perCell * cells + perSector * sectors, or the largest count where that does not fit (the cube
// at counts near INT_MAX): more than a pass could send before the end of time, and more than any
// file can state. cells (x * y of two ints) and perSector * sectors fit.
std::uint64_t countOf(std::uint64_t perCell, std::uint64_t cells, std::uint64_t perSector, std::uint64_t sectors) {
    if (cells != 0 && perCell > kMostCount / cells) return kMostCount;
    const std::uint64_t ofCells = perCell * cells;
    const std::uint64_t ofSectors = perSector * sectors;
    return ofCells > kMostCount - ofSectors ? kMostCount : ofCells + ofSectors;
}

}  // namespace

SentCounts sentCounts(const PrimitiveKind& kind, int segmentsX, int segmentsY) {
    const std::uint64_t x = segmentsX > 0 ? static_cast<std::uint64_t>(segmentsX) : 0;
    const std::uint64_t y = segmentsY > 0 ? static_cast<std::uint64_t>(segmentsY) : 0;
    const CountForm& form = kind.counts;
    return {countOf(form.trianglesPerCell, x * y, form.trianglesPerSector, x),
            countOf(form.linesPerCell, x * y, form.linesPerSector, x), form.blocks};
}
