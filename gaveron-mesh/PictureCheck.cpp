/*
 * Judges rendered bytes by their outer frame, front to back: signature, header chunk, picture
 * size, end chunk. The first check to fail decides the message, and later checks rely on earlier
 * ones having shown that the bytes they read exist.
 */
#include "PictureCheck.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// IHDR: its length (13), its type, then the width and height as big-endian 32-bit numbers.
constexpr unsigned char kHeaderStart[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
constexpr std::size_t kHeaderData = 13;
constexpr std::size_t kCrc = 4;
// IEND is always the same twelve bytes: no data, so its length is 0 and its CRC fixed.
constexpr unsigned char kEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};

// Each byte is widened to unsigned 32 bits before its shift, so a top byte of 0x80 or more cannot
// overflow a signed int. Bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640. The caller must know that at
// + 3 is inside bytes.
std::uint32_t bigEndianAt(const std::vector<unsigned char>& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
}

bool startsAt(const std::vector<unsigned char>& bytes, std::size_t at, const unsigned char* part, std::size_t size) {
    return bytes.size() >= at + size && std::memcmp(bytes.data() + at, part, size) == 0;
}

std::string size(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

std::string pictureProblem(const std::vector<unsigned char>& bytes, int width, int height) {
    if (!startsAt(bytes, 0, kSignature, sizeof kSignature)) {
        return "the renderer's output is not a PNG (" + std::to_string(bytes.size()) + " bytes without its signature)";
    }
    const std::size_t header = sizeof kSignature;
    // 8 + 8 + 13 + 4 = 33 bytes, which covers both size fields read below.
    const std::size_t headerEnd = header + sizeof kHeaderStart + kHeaderData + kCrc;
    if (!startsAt(bytes, header, kHeaderStart, sizeof kHeaderStart) || bytes.size() < headerEnd) {
        return "the renderer's PNG has no header (IHDR) after its signature";
    }
    const std::uint32_t shownWidth = bigEndianAt(bytes, header + sizeof kHeaderStart);
    const std::uint32_t shownHeight = bigEndianAt(bytes, header + sizeof kHeaderStart + 4);
    const std::uint32_t askedWidth = static_cast<std::uint32_t>(width);
    const std::uint32_t askedHeight = static_cast<std::uint32_t>(height);
    if (shownWidth != askedWidth || shownHeight != askedHeight) {
        return "the renderer's picture is " + size(shownWidth, shownHeight) + ", not the " +
               size(askedWidth, askedHeight) + " asked for";
    }
    // The length test must come first: subtracting 12 from a smaller size would wrap around. It
    // also keeps the end chunk clear of the header, so at least 45 bytes are needed.
    if (bytes.size() < headerEnd + sizeof kEnd || !startsAt(bytes, bytes.size() - sizeof kEnd, kEnd, sizeof kEnd)) {
        return "the renderer's PNG does not end with its end chunk (IEND)";
    }
    return "";
}
