#include "platform/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/palette.h"
#include "platform/safe_output.h"
#include "platform/signals.h"

namespace {

constexpr std::size_t WriteBlockSize = 64 * 1024;
// Where the encoded bytes go: a fixed buffer, written out a block at a time.
// The callbacks below run inside libpng, so nothing here allocates or
// throws once the writing has begun.
struct PngSink {
    int descriptor = -1;
    // Uninitialised: every byte is written before it is sent.
    std::unique_ptr<png_byte[]> buffer = std::make_unique_for_overwrite<png_byte[]>(WriteBlockSize);
    std::size_t filled = 0;
    int error = 0;         // the errno of a failed write
    bool stopped = false;  // a signal came
};

bool sinkFailed(const PngSink& sink) { return sink.error != 0 || sink.stopped; }

void flushSink(PngSink& sink) {
    const int failure = writeAllOrErrno(sink.descriptor, sink.buffer.get(), sink.filled);
    sink.stopped = failure == EINTR;
    sink.error = sink.stopped ? 0 : failure;
    sink.filled = 0;
}

extern "C" void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    PngSink& sink = *static_cast<PngSink*>(png_get_io_ptr(png));
    while (length > 0 && !sinkFailed(sink)) {
        std::size_t room = WriteBlockSize - sink.filled;
        std::size_t part = length < room ? length : room;
        std::memcpy(sink.buffer.get() + sink.filled, data, part);
        sink.filled += part;
        data += part;
        length -= part;
        if (sink.filled == WriteBlockSize) {
            flushSink(sink);
        }
    }
}

extern "C" void pngFlush(png_structp) {}

extern "C" void pngWarning(png_structp, png_const_charp) {}

// libpng's own errors end the encoding through the jump below, without its
// text on standard error.
extern "C" void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Bits a pixel takes in the file: the fewest of 1, 2, 4 or 8 that number
// every colour of the palette.
constexpr int paletteBitDepth(std::size_t colours) {
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

constexpr int PngBitDepth = paletteBitDepth(screenPalette.size());
static_assert(screenPalette.size() <= 256, "a palette PNG holds at most 256 colours");

std::size_t packedRowBytes(int width) {
    return (static_cast<std::size_t>(width) * PngBitDepth + 7) / 8;
}

// One screen row as palette indexes packed at the file's bit depth, the
// leftmost pixel in the high bits of a byte.
void packRow(const std::uint8_t* pixels, int width, png_bytep row) {
    constexpr unsigned IndexMask = (1u << PngBitDepth) - 1;
    constexpr int PerByte = 8 / PngBitDepth;
    const std::size_t whole = static_cast<std::size_t>(width / PerByte);
    for (std::size_t i = 0; i < whole; ++i, pixels += PerByte) {
        unsigned byte = 0;
        for (int k = 0; k < PerByte; ++k) {
            byte = (byte << PngBitDepth) | (pixels[k] & IndexMask);
        }
        row[i] = static_cast<png_byte>(byte);
    }
    // A row whose width is no multiple of the pixels in a byte ends in a
    // partly filled byte, padded with zero bits.
    if (int rest = width % PerByte; rest != 0) {
        unsigned byte = 0;
        for (int k = 0; k < rest; ++k) {
            byte = (byte << PngBitDepth) | (pixels[k] & IndexMask);
        }
        row[whole] = static_cast<png_byte>(byte << (PngBitDepth * (PerByte - rest)));
    }
}

// Encodes the screen into the sink.  libpng reports its errors by a long jump
// back to the setjmp below, so this function holds no object with a
// destructor between the two.
bool encodeRows(PngSink& sink, const Screen& screen, png_bytep row, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png == nullptr) {
        error = std::strerror(ENOMEM);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot encode the image";
        return false;
    }
    png_set_write_fn(png, &sink, pngWrite, pngFlush);
    // A screen of a few flat colours: level 2 with a smaller hash (memory
    // level 6) costs fewer instructions than level 1's default one (the
    // hash is cleared for every picture) and gives smaller files; higher
    // levels, RLE or Huffman-only, fixed codes and every row filter cost
    // more instructions or bytes, or both.
    png_set_compression_level(png, 2);
    png_set_compression_mem_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(screen.width), static_cast<png_uint_32>(screen.height),
                 PngBitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[screenPalette.size()];
    for (std::size_t i = 0; i < screenPalette.size(); ++i) {
        palette[i] = png_color{screenPalette[i].red, screenPalette[i].green, screenPalette[i].blue};
    }
    png_set_PLTE(png, info, palette, static_cast<int>(screenPalette.size()));
    png_write_info(png, info);
    // A failed write or a signal ends the rows at once.
    const std::size_t width = static_cast<std::size_t>(screen.width);
    for (int y = 0; y < screen.height && !sinkFailed(sink); ++y) {
        packRow(screen.pixels.data() + static_cast<std::size_t>(y) * width, screen.width, row);
        png_write_row(png, row);
        sink.stopped = sink.stopped || pendingSignal() != 0;
    }
    if (!sinkFailed(sink)) {
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return true;
}

// Encodes and writes the whole PNG to the descriptor.
bool writePng(int descriptor, const Screen& screen, std::string& error) {
    PngSink sink;
    sink.descriptor = descriptor;
    std::vector<png_byte> row(packedRowBytes(screen.width));
    if (!encodeRows(sink, screen, row.data(), error)) {
        return false;
    }
    if (!sinkFailed(sink)) {
        flushSink(sink);
    }
    if (sink.stopped) {
        error = "interrupted";
        return false;
    }
    if (sink.error != 0) {
        error = std::strerror(sink.error);
        return false;
    }
    return true;
}

}  // namespace

bool writeScreenPng(const Screen& screen, const std::string& path, std::string& error) {
    return writeOutputSafely(
        path, ".png.tmp", [&screen](int descriptor, std::string& reason) { return writePng(descriptor, screen, reason); },
        error);
}
