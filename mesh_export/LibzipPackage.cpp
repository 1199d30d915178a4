// A package written through libzip: the archive made in memory (libzip goes back over what it
// wrote to finish each entry's header), each part read from its pieces as libzip deflates it,
// then the archive handed to the output buffer. libzip is loaded when a package is first
// written: it brings OpenSSL's libcrypto with it, some 1.6 MiB of every process's memory that
// links them, which the other exports would carry for nothing.
#include <dlfcn.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <new>

#include "PackageParts.h"

namespace {

// Debian's libzip4.
constexpr const char* kLibzipName = "libzip.so.4";

// libzip's functions that the writing calls, found by name once the library is loaded.
struct Libzip {
    decltype(&zip_close) close = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_error_code_zip) errorCodeZip = nullptr;
    decltype(&zip_error_init) errorInit = nullptr;
    decltype(&zip_error_set) errorSet = nullptr;
    decltype(&zip_error_strerror) errorStrerror = nullptr;
    decltype(&zip_error_to_data) errorToData = nullptr;
    decltype(&zip_file_add) fileAdd = nullptr;
    decltype(&zip_file_set_dostime) fileSetDostime = nullptr;
    decltype(&zip_get_error) getError = nullptr;
    decltype(&zip_open_from_source) openFromSource = nullptr;
    decltype(&zip_set_file_compression) setFileCompression = nullptr;
    decltype(&zip_source_buffer_create) sourceBufferCreate = nullptr;
    decltype(&zip_source_close) sourceClose = nullptr;
    decltype(&zip_source_error) sourceError = nullptr;
    decltype(&zip_source_free) sourceFree = nullptr;
    decltype(&zip_source_function) sourceFunction = nullptr;
    decltype(&zip_source_keep) sourceKeep = nullptr;
    decltype(&zip_source_make_command_bitmap) sourceMakeCommandBitmap = nullptr;
    decltype(&zip_source_open) sourceOpen = nullptr;
    decltype(&zip_source_read) sourceRead = nullptr;
    decltype(&zip_stat_init) statInit = nullptr;
};

template <typename Function>
bool find(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    return slot != nullptr;
}

// "" once every function is found, else why not.
std::string load(Libzip& zip) {
    void* library = dlopen(kLibzipName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        return std::string("cannot load libzip: ") + (reason != nullptr ? reason : "unknown reason");
    }
    const bool found = find(library, "zip_close", zip.close) && find(library, "zip_discard", zip.discard) &&
                       find(library, "zip_error_code_zip", zip.errorCodeZip) &&
                       find(library, "zip_error_init", zip.errorInit) && find(library, "zip_error_set", zip.errorSet) &&
                       find(library, "zip_error_strerror", zip.errorStrerror) &&
                       find(library, "zip_error_to_data", zip.errorToData) &&
                       find(library, "zip_file_add", zip.fileAdd) &&
                       find(library, "zip_file_set_dostime", zip.fileSetDostime) &&
                       find(library, "zip_get_error", zip.getError) &&
                       find(library, "zip_open_from_source", zip.openFromSource) &&
                       find(library, "zip_set_file_compression", zip.setFileCompression) &&
                       find(library, "zip_source_buffer_create", zip.sourceBufferCreate) &&
                       find(library, "zip_source_close", zip.sourceClose) &&
                       find(library, "zip_source_error", zip.sourceError) &&
                       find(library, "zip_source_free", zip.sourceFree) &&
                       find(library, "zip_source_function", zip.sourceFunction) &&
                       find(library, "zip_source_keep", zip.sourceKeep) &&
                       find(library, "zip_source_make_command_bitmap", zip.sourceMakeCommandBitmap) &&
                       find(library, "zip_source_open", zip.sourceOpen) &&
                       find(library, "zip_source_read", zip.sourceRead) && find(library, "zip_stat_init", zip.statInit);
    return found ? "" : std::string(kLibzipName) + " is not libzip: " + dlerror();
}

// The one libzip's functions: found by loadLibzip, which writePackage calls before any other.
Libzip& libzip() {
    static Libzip zip;
    return zip;
}

// Loads libzip at the first call: "" once loaded, else why it cannot be.
const std::string& loadLibzip() {
    static const std::string problem = load(libzip());
    return problem;
}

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
            libzip().statInit(stat);  // its size is not known before it is read
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return libzip().errorToData(&reading.error, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return libzip().sourceMakeCommandBitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                    ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            libzip().errorSet(&reading.error, ZIP_ER_OPNOTSUPP, 0);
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
        libzip().errorSet(&reading.error, ZIP_ER_MEMORY, 0);
        return -1;
    }
}

// What libzip said went wrong, for the message; memory that ran out is thrown, as anywhere else.
std::string said(zip_error_t* error) {
    if (libzip().errorCodeZip(error) == ZIP_ER_MEMORY) throw std::bad_alloc();
    return std::string("zip: ") + libzip().errorStrerror(error);
}

struct SourceFree {
    void operator()(zip_source_t* source) const { libzip().sourceFree(source); }
};
using SourceHandle = std::unique_ptr<zip_source_t, SourceFree>;

// An archive not closed is discarded, whatever ends its writing.
struct ArchiveDiscard {
    void operator()(zip_t* archive) const { libzip().discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscard>;

// Adds the parts to the archive: "" or what went wrong.
std::string addParts(zip_t* archive, std::vector<PartReading>& readings) {
    for (PartReading& reading : readings) {
        zip_source_t* source = libzip().sourceFunction(archive, readPart, &reading);
        if (source == nullptr) return said(libzip().getError(archive));
        const zip_int64_t index = libzip().fileAdd(archive, reading.part->name(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            libzip().sourceFree(source);
            return said(libzip().getError(archive));
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        if (libzip().setFileCompression(archive, entry, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
            libzip().fileSetDostime(archive, entry, kDosTime, kDosDate, 0) != 0)
            return said(libzip().getError(archive));
    }
    return "";
}

// The archive's bytes, once closed, into out.
std::string copyArchive(zip_source_t* bytes, OutputBuffer& out) {
    if (libzip().sourceOpen(bytes) != 0) return said(libzip().sourceError(bytes));
    for (;;) {
        char* at = out.room(OutputBuffer::kCapacity);
        const zip_int64_t read = libzip().sourceRead(bytes, at, OutputBuffer::kCapacity);
        if (read < 0) {
            libzip().sourceClose(bytes);
            return said(libzip().sourceError(bytes));
        }
        if (read == 0) break;
        out.commit(at + read);
    }
    libzip().sourceClose(bytes);
    return "";
}

}  // namespace

std::string writePackage(const std::vector<PackagePart*>& parts, OutputBuffer& out) {
    if (!loadLibzip().empty()) return loadLibzip();
    zip_error_t error;
    libzip().errorInit(&error);
    const SourceHandle bytes(libzip().sourceBufferCreate(nullptr, 0, 0, &error));
    if (!bytes) return said(&error);
    ArchiveHandle archive(libzip().openFromSource(bytes.get(), ZIP_TRUNCATE, &error));
    if (!archive) return said(&error);
    libzip().sourceKeep(bytes.get());   // the archive's, and then ours to read back
    std::vector<PartReading> readings;  // libzip keeps pointers to them: filled before any is added
    readings.reserve(parts.size());
    for (PackagePart* part : parts) readings.emplace_back(part);
    std::string problem = addParts(archive.get(), readings);
    if (!problem.empty()) return problem;
    if (libzip().close(archive.get()) != 0) return said(libzip().getError(archive.get()));
    static_cast<void>(archive.release());  // closed, which freed it
    return copyArchive(bytes.get(), out);
}
