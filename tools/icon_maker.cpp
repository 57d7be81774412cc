// Makes the program's icon from a screen it drew: the shape under the
// screen's centre (the pixels that are not black and are joined to it) is
// cut out on a transparent square and scaled down to SIZE x SIZE.
//
//   icon_maker SCREEN.png SIZE OUT.png
//
// Scaling averages every screen pixel a target pixel covers, weighted by
// how much of it lies inside, so the small sizes stay smooth.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Pixel (x, y) starts at byte (y * width + x) * 4, in the order red, green, blue, alpha. The
// colour is not premultiplied, as PNG stores it.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows top down
};

// Uses libpng's simplified interface: the first call reads the header, the second decodes into the
// buffer. On false, image may already have its size set, so its contents must not be used.
bool readRgba(const char* path, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) {
        std::fprintf(stderr, "icon_maker: %s: %s\n", path, png.message);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    // PNG_IMAGE_SIZE depends on png.format, so the format has to be set first. Setting it also
    // makes libpng convert grey, palette or 16-bit files to four bytes a pixel.
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "icon_maker: %s: %s\n", path, png.message);
        return false;
    }
    return true;
}

bool writeRgba(const char* path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path, 0, image.rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "icon_maker: %s: %s\n", path, png.message);
        return false;
    }
    return true;
}

// Alpha is ignored and the match is exact: (0, 0, 1) already counts as drawn. The caller keeps x
// and y within the image.
bool isBlack(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

// The pixels joined to (x, y) through pixels that are not black.
std::vector<bool> shapeAt(const Image& image, int x, int y) {
    std::vector<bool> inside(static_cast<std::size_t>(image.width) * image.height, false);
    if (isBlack(image, x, y)) return inside;
    // An explicit stack instead of recursion, so a large shape cannot exhaust the call stack.
    std::vector<std::pair<int, int>> pending = {{x, y}};
    inside[static_cast<std::size_t>(y) * image.width + x] = true;
    while (!pending.empty()) {
        auto [px, py] = pending.back();
        pending.pop_back();
        // Only the four side neighbours join; pixels touching at a corner stay separate.
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            int nx = px + step[0];
            int ny = py + step[1];
            if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
            std::size_t at = static_cast<std::size_t>(ny) * image.width + nx;
            if (inside[at] || isBlack(image, nx, ny)) continue;
            // Marked when pushed, not when popped, so a pixel enters the stack at most once.
            inside[at] = true;
            pending.push_back({nx, ny});
        }
    }
    return inside;
}

struct Square {
    int left;
    int top;
    int side;
};

// Needs at least one marked pixel; main checks that before the call.
Square boundingSquare(const Image& image, const std::vector<bool>& inside) {
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!inside[static_cast<std::size_t>(y) * image.width + x]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    int side = std::max(right - left, bottom - top) + 1;
    // The shorter direction is centred. Columns 10..19 and rows 5..8 give side 10, left 10 and top
    // 5 - (10 - 4) / 2 = 2. Near a screen edge left or top can become negative.
    return {left - (side - (right - left + 1)) / 2, top - (side - (bottom - top + 1)) / 2, side};
}

// Premultiplied colour of one screen pixel: outside the shape it is clear.
void addPixel(const Image& image, const std::vector<bool>& inside, int x, int y, double weight, double sum[4]) {
    // The square may overhang the screen; what lies beyond counts as clear.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::size_t at = static_cast<std::size_t>(y) * image.width + x;
    if (!inside[at]) return;
    const std::uint8_t* p = &image.rgba[at * 4];
    for (int c = 0; c < 3; ++c) sum[c] += weight * p[c];
    sum[3] += weight * 255.0;
}

Image scaledIcon(const Image& image, const std::vector<bool>& inside, Square square, int size) {
    Image icon;
    icon.width = icon.height = size;
    icon.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    // Screen pixels per target pixel. Side 100 at size 32 gives 3.125, so target column 1 covers
    // 3.125 to 6.25: screen columns 3 to 6 with weights 0.875, 1, 1 and 0.25.
    double scale = static_cast<double>(square.side) / size;
    for (int iy = 0; iy < size; ++iy) {
        for (int ix = 0; ix < size; ++ix) {
            double x0 = ix * scale, x1 = x0 + scale, y0 = iy * scale, y1 = y0 + scale;
            double sum[4] = {0, 0, 0, 0};
            for (int sy = static_cast<int>(y0); sy < y1; ++sy) {
                double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0); sx < x1; ++sx) {
                    double wx = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
                    addPixel(image, inside, square.left + sx, square.top + sy, wx * wy, sum);
                }
            }
            double area = scale * scale;
            std::uint8_t* out = &icon.rgba[(static_cast<std::size_t>(iy) * size + ix) * 4];
            // Divided by the whole area, clear parts included, so alpha is the share covered:
            // three of four pixels give 765 / 4, stored as 191.
            double alpha = sum[3] / area;
            out[3] = static_cast<std::uint8_t>(alpha + 0.5);
            // With nothing covered the pixel keeps its zero bytes, and the division by sum[3] is
            // avoided.
            if (sum[3] > 0) {
                for (int c = 0; c < 3; ++c) {
                    // Dividing by the coverage instead of the area undoes the premultiplication,
                    // so edge pixels fade without darkening: three pixels of red 200 give 600 *
                    // 255 / 765 = 200.
                    out[c] = static_cast<std::uint8_t>(std::min(255.0, sum[c] * 255.0 / sum[3] + 0.5));
                }
            }
        }
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon_maker SCREEN.png SIZE OUT.png\n");
        return 2;
    }
    int size = std::atoi(argv[2]);
    // atoi gives 0 for text that does not start with a number, so that is rejected here too.
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "icon_maker: bad size %s\n", argv[2]);
        return 2;
    }
    Image screen;
    if (!readRgba(argv[1], screen)) return 1;
    std::vector<bool> inside = shapeAt(screen, screen.width / 2, screen.height / 2);
    // The mask is empty exactly when the centre pixel is black.
    if (std::find(inside.begin(), inside.end(), true) == inside.end()) {
        std::fprintf(stderr, "icon_maker: %s: nothing drawn at the centre\n", argv[1]);
        return 1;
    }
    Square square = boundingSquare(screen, inside);
    return writeRgba(argv[3], scaledIcon(screen, inside, square, size)) ? 0 : 1;
}
