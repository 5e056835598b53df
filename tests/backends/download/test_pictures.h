#pragma once
// Picture files made for the download tests, as the bytes a server would send.

#include <cstdint>
#include <string>

namespace test_http {

// A PNG of width x height pixels; pixel (x, y) is red x*40, green y*40, blue 200, opaque.
std::string pngBytes(int width, int height);
std::string jpegBytes(int width, int height);
// A PNG signature and header that declares width x height, followed by bytes that are no picture data.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height);

}  // namespace test_http
