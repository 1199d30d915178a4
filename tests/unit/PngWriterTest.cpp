// Pictures written as PNG: the rows turned top first, alpha left out, the caption kept as text.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PngWriter.h"

namespace {

std::vector<unsigned char> fileBytes(std::FILE* file) {
    std::rewind(file);
    std::vector<unsigned char> bytes;
    int c = 0;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

}  // namespace

TEST(PngWriter, TheTopRowComesFirstAndAlphaStaysOut) {
    // 3 x 2 RGBA, GL's bottom row first: the bottom row red, green, blue; the top row grey levels
    const std::vector<unsigned char> rgba = {
        255, 0, 0, 10, 0, 255, 0, 20, 0, 0, 255, 30,  // bottom
        1,   1, 1, 40, 2, 2,   2, 50, 3, 3, 3,   60,  // top
    };
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string error;
    ASSERT_TRUE(writePng(file, 3, 2, rgba, "", error)) << error;
    const std::vector<unsigned char> bytes = fileBytes(file);
    std::fclose(file);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) << image.message;
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << "8-bit RGB, no alpha";
    std::vector<unsigned char> read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr)) << image.message;
    const std::vector<unsigned char> topFirst = {1, 1, 1, 2, 2, 2, 3, 3, 3, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    EXPECT_EQ(read, topFirst);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("tEXt"), std::string::npos) << "no caption, no text";
}

TEST(PngWriter, TheCaptionIsTheFilesDescription) {
    const std::vector<unsigned char> rgba(4, 255);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string error;
    ASSERT_TRUE(writePng(file, 1, 1, rgba, "first dark, last light", error)) << error;
    const std::vector<unsigned char> bytes = fileBytes(file);
    std::fclose(file);
    // a tEXt chunk holds its keyword, a zero byte and the text
    const std::string text = std::string("tEXtDescription") + '\0' + "first dark, last light";
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(text), std::string::npos);
}

TEST(PngWriter, APictureOfTheWrongSizeIsRefused) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string error;
    EXPECT_FALSE(writePng(file, 2, 2, std::vector<unsigned char>(12), "", error));
    EXPECT_EQ(error, "no picture to write");
    EXPECT_FALSE(writePng(file, 0, 0, {}, "", error));
    std::fclose(file);
}
