#pragma once
// The recorder's back end that draws: each call the recorder hands on goes to Mesa's entry point
// of the same name, with the arguments as they were sent, in the offscreen context current.
// Opened as the observer of a RecordingScope, it makes code written against GL (the frame, the
// primitives) draw for real in a program linked with the recorder.
#include <string>

#include "GlCall.h"
#include "GlRecorder.h"

class MesaLibrary;

class OsmesaBackEnd final : public glrecorder::CallObserver {
public:
    // Takes every entry point from Mesa and GLU; ready() says whether they had them all.
    explicit OsmesaBackEnd(const MesaLibrary& mesa);

    bool ready() const { return missing.empty(); }
    // The first entry point Mesa lacks; empty when ready().
    const std::string& missingEntryPoint() const { return missing; }

    void onCall(const glrecorder::Call& call) override;

private:
    // The entry point of a function, as the type it has.
    template <typename Signature>
    Signature* entry(glrecorder::GlFunction function) const {
        return reinterpret_cast<Signature*>(entries[static_cast<int>(function)]);
    }

    void (*entries[glrecorder::kGlFunctionCount])() = {};
    std::string missing;
};
