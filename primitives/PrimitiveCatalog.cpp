#include "PrimitiveCatalog.h"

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
    static const std::string text = joinedNames();
    return text.c_str();
}

Shape& PrimitiveSet::of(OBJ_TYPE type) {
    switch (type) {
        case SHAPE_CYLINDER:
            return cylinder;
        case SHAPE_CONE:
            return cone;
        case SHAPE_SPHERE:
            return sphere;
        case SHAPE_TORUS:
            return torus;
        default:
            return cube;
    }
}
