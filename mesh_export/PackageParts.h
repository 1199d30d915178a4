#pragma once
// A package format's file (3MF): a zip archive of named parts. The writer makes the parts; the
// archive is written by a zip library, libzip natively (LibzipPackage.cpp). Under emscripten the
// program that links this library gives writePackage itself: the page hands the parts to its
// script, which zips them with a JavaScript zip library.
#include <string>
#include <vector>

#include "OutputBuffer.h"

// One part: its name in the archive, and its bytes, made a piece at a time as the archive takes
// them, so that a large part is never held whole.
class PackagePart {
public:
    virtual ~PackagePart() = default;
    virtual const char* name() const = 0;
    // Starts the bytes over from the first.
    virtual void start() = 0;
    // The next piece of the bytes, in place of what piece held; false when none is left.
    virtual bool next(std::string& piece) = 0;
};

// A part whose bytes are a text given whole.
class TextPart : public PackagePart {
public:
    TextPart(const char* name, std::string text) : m_name(name), m_text(std::move(text)) {}
    const char* name() const override { return m_name; }
    void start() override { m_given = false; }
    bool next(std::string& piece) override {
        if (m_given) return false;
        piece = m_text;
        m_given = true;
        return true;
    }

private:
    const char* m_name;
    std::string m_text;
    bool m_given = false;
};

// Writes the parts, in order, as one zip archive into out, each deflated, with a fixed time (the
// first of 1980, the archive's earliest), so that the same parts give the same bytes: "" when
// written, else what the zip library said.
std::string writePackage(const std::vector<PackagePart*>& parts, OutputBuffer& out);
