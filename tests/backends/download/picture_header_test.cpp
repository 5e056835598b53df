#include "backends/download/picture_header.h"

#include <gtest/gtest.h>

#include <string>

#include "test_pictures.h"

namespace {

using backends::download::PictureFormat;
using backends::download::readPictureHeader;

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(PictureHeader, ReadsTheSizeOfPngAndJpegFiles) {
    auto png = readPictureHeader(bytesOf(test_http::pngBytes(7, 3)));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->format, PictureFormat::Png);
    EXPECT_EQ(png->width, 7);
    EXPECT_EQ(png->height, 3);
    // A JPEG's frame header comes after its other segments (JFIF, tables).
    auto jpeg = readPictureHeader(bytesOf(test_http::jpegBytes(9, 5)));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->format, PictureFormat::Jpeg);
    EXPECT_EQ(jpeg->width, 9);
    EXPECT_EQ(jpeg->height, 5);
    auto declared = readPictureHeader(bytesOf(test_http::pngHeaderOnly(100000, 3000000000u)));
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->width, 100000);
    EXPECT_EQ(declared->height, 2147483647);  // held in an int, never wrapped to a small or negative size
}

TEST(PictureHeader, GivesNothingForOtherBytesOrAHeaderCutShort) {
    const std::string png = test_http::pngBytes(4, 4);
    const std::string jpeg = test_http::jpegBytes(4, 4);
    const std::string cases[] = {
        "",
        "<html><body>not a picture</body></html>",
        png.substr(0, 20),                                   // IHDR cut short
        "\x89PNG\r\n\x1a\n" + std::string(16, '\0'),         // a signature without its IHDR
        jpeg.substr(0, 3),                                   // only the start marker
        std::string("\xFF\xD8\xFF\xDA\x00\x08", 6),          // image data before any frame header
        std::string("\xFF\xD8\xFF\xE0\x00\x01", 6),          // a segment length below its own size
        std::string("\xFF\xD8\xFF\xE0\xFF\xF0", 6),          // a segment running past the end
        std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00", 8),  // a frame header cut short
        std::string("GIF89a") + std::string(20, '\1'),       // a picture kind that is not taken
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.substr(0, 12)));
        EXPECT_FALSE(readPictureHeader(bytesOf(c)));
    }
}

}  // namespace
