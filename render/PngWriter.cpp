#include "PngWriter.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr int kChannels = 4;  // RGBA in memory; the file holds RGB

void keepMessage(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng's and zlib's allocations, through malloc, noting one that fails: libpng then reports it
// in words of its own ("Out of memory", "insufficient memory"), and the writer throws instead.
// The note is libpng's memory pointer (png_get_mem_ptr), a bool.
png_voidp allocate(png_structp png, png_alloc_size_t size) {
    png_voidp memory = std::malloc(size);
    if (!memory) *static_cast<bool*>(png_get_mem_ptr(png)) = true;
    return memory;
}

void release(png_structp, png_voidp memory) { std::free(memory); }

// The bytes through stdio, as libpng's own writer sends them, noting a write that fails for want
// of memory: the one way a stream in memory (open_memstream) fails.
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    errno = 0;
    if (std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) == length) return;
    if (errno == ENOMEM) *static_cast<bool*>(png_get_mem_ptr(png)) = true;
    png_error(png, "Write Error");
}

void flushBytes(png_structp png) { std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))); }

// libpng reports errors by a long jump back into this function, so nothing here may need a
// destructor: the rows and the text are made by the caller.
bool writeRows(std::FILE* out, png_uint_32 width, png_uint_32 height, png_bytepp rows, png_textp text, int textCount,
               std::string* error, bool* ranOut) {
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, error, keepMessage, ignoreWarning, ranOut,
                                                allocate, release);
    if (!png) {
        *error = "libpng could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *error = "libpng could not start";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, writeBytes, flushBytes);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (textCount > 0) png_set_text(png, info, text, textCount);
    png_set_rows(png, info, rows);
    // each pixel's fourth byte, alpha, stays out of the file
    png_write_png(png, info, PNG_TRANSFORM_STRIP_FILLER_AFTER, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(std::FILE* out, int width, int height, const std::vector<unsigned char>& rgbaBottomRowFirst,
              const std::string& caption, std::string& error) {
    const std::size_t columns = static_cast<std::size_t>(width);
    const std::size_t lines = static_cast<std::size_t>(height);
    if (width < 1 || height < 1 || rgbaBottomRowFirst.size() != columns * lines * kChannels) {
        error = "no picture to write";
        return false;
    }
    // the file's first row is the picture's top, GL's last
    std::vector<png_bytep> rows(lines);
    for (std::size_t row = 0; row < lines; ++row) {
        rows[row] = const_cast<png_bytep>(&rgbaBottomRowFirst[(lines - 1 - row) * columns * kChannels]);
    }
    std::string key = "Description";
    std::string value = caption;
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key.data();
    text.text = value.data();
    text.text_length = value.size();
    bool ranOut = false;
    const bool written = writeRows(out, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), rows.data(),
                                   &text, caption.empty() ? 0 : 1, &error, &ranOut);
    if (!written && ranOut) throw std::bad_alloc();
    return written;
}
