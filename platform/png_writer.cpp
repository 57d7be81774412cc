#include "platform/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/safe_output.h"

namespace {

constexpr std::size_t WriteBlockSize = 64 * 1024;
// How long one wait for room lasts before the signals are looked at again.
constexpr int WriteWaitMs = 25;
// Where the encoded bytes go: a fixed buffer, written out a block at a time.
// The callbacks below run inside libpng, so nothing here allocates or
// throws once the writing has begun.
struct PngSink {
    int descriptor = -1;
    std::vector<png_byte> buffer;
    std::size_t filled = 0;
    int error = 0;         // the errno of a failed write
    bool stopped = false;  // a signal came
};

bool sinkFailed(const PngSink& sink) { return sink.error != 0 || sink.stopped; }

// Waits until the descriptor takes bytes (a FIFO whose reader is slow, a
// terminal on hold); false when a signal came meanwhile.
bool waitForRoom(int descriptor) {
    for (;;) {
        if (pendingSignal() != 0) {
            return false;
        }
        pollfd request{descriptor, POLLOUT, 0};
        int ready = ::poll(&request, 1, WriteWaitMs);
        if (ready > 0 || (ready < 0 && errno != EINTR)) {
            return true;
        }
    }
}

void writeAll(PngSink& sink, const png_byte* data, std::size_t length) {
    std::size_t done = 0;
    while (done < length && !sinkFailed(sink)) {
        if (!waitForRoom(sink.descriptor)) {
            sink.stopped = true;
            return;
        }
        ssize_t put = ::write(sink.descriptor, data + done, length - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put == 0) {
            sink.error = EIO;
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            sink.error = errno;
        }
    }
}

void flushSink(PngSink& sink) {
    writeAll(sink, sink.buffer.data(), sink.filled);
    sink.filled = 0;
}

extern "C" void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    PngSink& sink = *static_cast<PngSink*>(png_get_io_ptr(png));
    while (length > 0 && !sinkFailed(sink)) {
        std::size_t room = sink.buffer.size() - sink.filled;
        std::size_t part = length < room ? length : room;
        std::memcpy(sink.buffer.data() + sink.filled, data, part);
        sink.filled += part;
        data += part;
        length -= part;
        if (sink.filled == sink.buffer.size()) {
            flushSink(sink);
        }
    }
}

extern "C" void pngFlush(png_structp) {}

extern "C" void pngWarning(png_structp, png_const_charp) {}

// libpng's own errors end the encoding through the jump below, without its
// text on standard error.
extern "C" void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The pixels of one screen row as palette indexes, for every row.
std::vector<png_byte> paletteIndexes(const Screen& screen) {
    std::vector<png_byte> indexes(screen.pixels.size());
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        indexes[i] = screen.pixels[i] & 15;
    }
    return indexes;
}

// Encodes the screen into the sink.  libpng reports its errors by a long jump
// back to the setjmp below, so this function holds no object with a
// destructor between the two.
bool encodeRows(PngSink& sink, const Screen& screen, png_bytep indexes, std::string& error) {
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
    // A failed write or a signal ends the rows at once.
    for (int y = 0; y < screen.height && !sinkFailed(sink); ++y) {
        png_write_row(png, indexes + static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width));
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
    sink.buffer.resize(WriteBlockSize);
    std::vector<png_byte> indexes = paletteIndexes(screen);
    if (!encodeRows(sink, screen, indexes.data(), error)) {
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
