#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/palette.h"

namespace {

extern "C" void pngWarning(png_structp, png_const_charp) {}

// The pixels of one screen row as palette indexes, for every row.
std::vector<png_byte> paletteIndexes(const Screen& screen) {
    std::vector<png_byte> indexes(screen.pixels.size());
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        indexes[i] = screen.pixels[i] & 15;
    }
    return indexes;
}

// libpng reports its errors by a long jump back to the setjmp below, so this
// function holds no object with a destructor between the two.
bool writeRows(std::FILE* file, const Screen& screen, png_bytep indexes, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngWarning);
    if (png == nullptr) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot encode the image";
        return false;
    }
    png_init_io(png, file);
    // A screen of a few flat colours compresses well at the fastest level,
    // and row filters gain nothing on palette indexes.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(screen.width), static_cast<png_uint_32>(screen.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = png_color{screenPalette[i].red, screenPalette[i].green, screenPalette[i].blue};
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < screen.height; ++y) {
        png_write_row(png, indexes + static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeScreenPng(const Screen& screen, const std::string& path, std::string& error) {
    std::string temporary = path + ".partial";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<png_byte> indexes = paletteIndexes(screen);
    if (!writeRows(file, screen, indexes.data(), error)) {
        std::fclose(file);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::fflush(file) != 0 || std::ferror(file) != 0) {
        error = std::strerror(errno);
        std::fclose(file);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::fclose(file) != 0) {
        error = std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
