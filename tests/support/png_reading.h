// Reading a PNG file back, and holding it to the screen it was written
// from.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstddef>
#include <filesystem>
#include <vector>

#include "platform/palette.h"
#include "platform/screen.h"

struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

inline DecodedPng readPng(const std::filesystem::path& path) {
    DecodedPng decoded;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return decoded;
    }
    image.format = PNG_FORMAT_RGB;
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) == 0) {
        return decoded;
    }
    decoded.ok = true;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    return decoded;
}

// Every pixel of the file is the palette colour of the screen's pixel.
inline void expectSameAsScreen(const DecodedPng& png, const Screen& s) {
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, s.width);
    ASSERT_EQ(png.height, s.height);
    int differing = 0;
    for (std::size_t i = 0; i < s.pixels.size(); ++i) {
        const PaletteColour& c = screenPalette[s.pixels[i]];
        if (png.rgb[i * 3] != c.red || png.rgb[i * 3 + 1] != c.green || png.rgb[i * 3 + 2] != c.blue) {
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}
