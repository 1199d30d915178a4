// A package written through libzip: the archive made in memory (libzip goes back over what it
// wrote to finish each entry's header), each part read from its pieces as libzip deflates it,
// then the archive handed to the output buffer.
#include <zip.h>

#include <algorithm>
#include <memory>
#include <new>

#include "PackageParts.h"

namespace {

constexpr zip_uint16_t kDosTime = 0;                        // 00:00:00
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
// zlib's fastest level: a model's lines repeat their words, which makes the default level's
// search for matches some eight times slower (the sphere at 1000 x 1000: 16.6 s against 2.1 s)
// for a fifth less (30 MB against 37).
constexpr zip_uint32_t kDeflateLevel = 1;

// A part as a libzip source: its pieces handed over as libzip reads.
struct PartReading {
    explicit PartReading(PackagePart* reading) : part(reading) {}
    PackagePart* part;
    std::string piece;
    std::size_t used = 0;
    zip_error_t error{};
};

zip_int64_t readPartOrThrow(PartReading& reading, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_OPEN:
            reading.part->start();
            reading.piece.clear();
            reading.used = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            zip_uint64_t given = 0;
            char* into = static_cast<char*>(data);
            while (given < length) {
                if (reading.used == reading.piece.size()) {
                    reading.used = 0;
                    if (!reading.part->next(reading.piece)) {
                        reading.piece.clear();
                        break;
                    }
                }
                const std::size_t part = std::min<std::size_t>(length - given, reading.piece.size() - reading.used);
                reading.piece.copy(into + given, part, reading.used);
                reading.used += part;
                given += part;
            }
            return static_cast<zip_int64_t>(given);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);  // its size is not known before it is read
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&reading.error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&reading.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// No exception may pass through libzip: running out of memory while a part is made is libzip's
// own error, and thrown again once libzip is left (said).
zip_int64_t readPart(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    PartReading& reading = *static_cast<PartReading*>(state);
    try {
        return readPartOrThrow(reading, data, length, command);
    } catch (const std::bad_alloc&) {
        zip_error_set(&reading.error, ZIP_ER_MEMORY, 0);
        return -1;
    }
}

// What libzip said went wrong, for the message; memory that ran out is thrown, as anywhere else.
std::string said(zip_error_t* error) {
    if (zip_error_code_zip(error) == ZIP_ER_MEMORY) throw std::bad_alloc();
    return std::string("zip: ") + zip_error_strerror(error);
}

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourceHandle = std::unique_ptr<zip_source_t, SourceFree>;

// An archive not closed is discarded, whatever ends its writing.
struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscard>;

// Adds the parts to the archive: "" or what went wrong.
std::string addParts(zip_t* archive, std::vector<PartReading>& readings) {
    for (PartReading& reading : readings) {
        zip_source_t* source = zip_source_function(archive, readPart, &reading);
        if (source == nullptr) return said(zip_get_error(archive));
        const zip_int64_t index = zip_file_add(archive, reading.part->name(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return said(zip_get_error(archive));
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
            zip_file_set_dostime(archive, entry, kDosTime, kDosDate, 0) != 0)
            return said(zip_get_error(archive));
    }
    return "";
}

// The archive's bytes, once closed, into out.
std::string copyArchive(zip_source_t* bytes, OutputBuffer& out) {
    if (zip_source_open(bytes) != 0) return said(zip_source_error(bytes));
    for (;;) {
        char* at = out.room(OutputBuffer::kCapacity);
        const zip_int64_t read = zip_source_read(bytes, at, OutputBuffer::kCapacity);
        if (read < 0) {
            zip_source_close(bytes);
            return said(zip_source_error(bytes));
        }
        if (read == 0) break;
        out.commit(at + read);
    }
    zip_source_close(bytes);
    return "";
}

}  // namespace

std::string writePackage(const std::vector<PackagePart*>& parts, OutputBuffer& out) {
    zip_error_t error;
    zip_error_init(&error);
    const SourceHandle bytes(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!bytes) return said(&error);
    ArchiveHandle archive(zip_open_from_source(bytes.get(), ZIP_TRUNCATE, &error));
    if (!archive) return said(&error);
    zip_source_keep(bytes.get());       // the archive's, and then ours to read back
    std::vector<PartReading> readings;  // libzip keeps pointers to them: filled before any is added
    readings.reserve(parts.size());
    for (PackagePart* part : parts) readings.emplace_back(part);
    std::string problem = addParts(archive.get(), readings);
    if (!problem.empty()) return problem;
    if (zip_close(archive.get()) != 0) return said(zip_get_error(archive.get()));
    static_cast<void>(archive.release());  // closed, which freed it
    return copyArchive(bytes.get(), out);
}
