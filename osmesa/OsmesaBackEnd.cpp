#include "OsmesaBackEnd.h"

#include <GL/gl.h>

#include "CallText.h"
#include "MesaLibrary.h"

using glrecorder::Call;
using glrecorder::GlFunction;

OsmesaBackEnd::OsmesaBackEnd(const MesaLibrary& mesa) {
    // Counts on the GlFunction values running from 0 to kGlFunctionCount - 1; entry() uses the
    // same value as its index. The MesaLibrary itself is not kept, only the pointers it gives.
    for (int index = 0; index < glrecorder::kGlFunctionCount; ++index) {
        const char* name = glrecorder::functionName(static_cast<GlFunction>(index));
        entries[index] = mesa.entryPoint(name);
        // Only the first missing name is kept, though the loop still fills the remaining slots.
        if (!entries[index] && missing.empty()) missing = name;
    }
}

// Made from the list of calls: each goes to Mesa's entry point of its name, its values back in
// the types they were sent in (widened to double from exactly those, so the same values).
void OsmesaBackEnd::onCall(const Call& call) {
    switch (call.function) {
#define GAVERON_MESA_CALL(name, arity, kinds) \
    case GlFunction::name:                    \
        return glrecorder::api::name::forward(entry<glrecorder::api::name::EntryPoint>(GlFunction::name), call);
        GLRECORDER_CALLS(GAVERON_MESA_CALL)
#undef GAVERON_MESA_CALL
    }
}
