// The number syntax of a data file field.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The largest magnitude a value may have, and the smallest that is not taken
// as 0: the largest and smallest normal values of the six-byte real that the
// data file format was made for.
inline constexpr double MaxFieldMagnitude = 1.7014118346046923e38;
inline constexpr double MinFieldMagnitude = 2.938735877055719e-39;
inline constexpr int MaxFieldExponent = 63;

// Converts a whole field: an optional sign, digits with an optional point (or
// a point with optional digits), an optional exponent of -63..63 after "E" or
// "e".  False when the field does not match or its magnitude is above
// MaxFieldMagnitude; a magnitude below MinFieldMagnitude gives 0.
bool parseNumberField(std::string_view field, double& value);

inline constexpr double ShortDecimalPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The fast path for the usual short form: an optional sign and 1 to 15
// digits with at most one point among or around them, no exponent.  Reads
// such a number from the start of text, up to the first byte that cannot
// continue it, and returns how many bytes it read; when those are the whole
// field, value is what parseNumberField gives for it.  Returns 0 for any
// other start (more digits, no digit, a sign alone), which the general path
// is left to judge.  Inline: the reader calls it for every field.
//
// readableEnd, at or past the text's end, is how far bytes may be loaded:
// a number near the end of a line is then read a word at a time too.  The
// bytes past the text never change the result.
inline std::size_t parseShortDecimal(std::string_view text, double& value, const char* readableEnd) {
    // Up to 15 digits make a whole number below 2^53, and 10^15 is a double
    // too: the one division of two exact doubles is rounded correctly, so it
    // is the double nearest the decimal value, as the general conversion
    // gives.  Such values lie far inside the field's magnitude limits.
    constexpr std::ptrdiff_t MaxDigits = 15;
    const char* at = text.data();
    const char* const end = at + text.size();
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) {
        negative = *at == '-';
        ++at;
    }
    std::uint64_t digits = 0;
    std::ptrdiff_t fractionCount = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // A number of at most 7 bytes with 8 bytes of text from its start,
        // the usual case inside a line, is read from one 8-byte word without
        // a branch a digit: the first byte of the text is the word's lowest.
        if (readableEnd - at >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, at, sizeof word);
            constexpr std::uint64_t Ones = 0x0101010101010101;
            // The top bit of each byte that is no digit 0x30..0x39.  Each
            // byte's low 7 bits are tested apart, so no carry runs from one
            // byte into the next.
            const std::uint64_t low = word & (0x7F * Ones);
            const std::uint64_t others = (~(low + 0x50 * Ones) | (low + 0x46 * Ones) | word) & (0x80 * Ones);
            std::uint64_t values = word & (0x0F * Ones);
            int stop = std::countr_zero(others) >> 3;  // 8 where all are digits
            int count = stop;
            if (stop < 8 && static_cast<char>(word >> (8 * stop)) == '.') {
                // The digits after the point close up on those before it.
                const std::uint64_t before = (std::uint64_t{1} << (8 * stop)) - 1;
                values = (values & before) | ((values >> 8) & ~before);
                const int point = stop;
                stop = std::countr_zero(others & (others - 1)) >> 3;
                count = stop - 1;
                fractionCount = stop - point - 1;
            }
            // A number that goes on past the text is left to the loop below,
            // which stops at the text's end.
            if (stop < 8 && at + stop <= end) {
                if (count == 0) {
                    return 0;
                }
                // The digits moved to the top of the word, the first one
                // lowest, are summed in pairs, fours and eights.
                std::uint64_t v = values << (8 * (8 - count));
                v = v * 10 + (v >> 8);
                constexpr std::uint64_t Pairs = 0x000000FF000000FF;
                v = ((v & Pairs) * (100 + (1000000ULL << 32)) + ((v >> 16) & Pairs) * (1 + (10000ULL << 32))) >> 32;
                digits = static_cast<std::uint32_t>(v);
                // All digits 0 is +0, whatever the sign, as in the general path.
                const double magnitude = static_cast<double>(digits) / ShortDecimalPowers[fractionCount];
                value = digits == 0 ? 0.0 : negative ? -magnitude : magnitude;
                return static_cast<std::size_t>(at + stop - text.data());
            }
            fractionCount = 0;
        }
    }
    unsigned digit = 0;
    const char* const wholeStart = at;
    while (at < end && (digit = static_cast<unsigned char>(*at) - unsigned{'0'}) <= 9) {
        digits = digits * 10 + digit;
        ++at;
    }
    std::ptrdiff_t count = at - wholeStart;
    if (at < end && *at == '.') {
        const char* const fractionStart = ++at;
        while (at < end && (digit = static_cast<unsigned char>(*at) - unsigned{'0'}) <= 9) {
            digits = digits * 10 + digit;
            ++at;
        }
        fractionCount = at - fractionStart;
        count += fractionCount;
    }
    // More digits could overflow the whole number; they go the general way.
    if (count == 0 || count > MaxDigits) {
        return 0;
    }
    // All digits 0 is +0, whatever the sign, as in the general path.
    const double magnitude = static_cast<double>(digits) / ShortDecimalPowers[fractionCount];
    value = digits == 0 ? 0.0 : negative ? -magnitude : magnitude;
    return static_cast<std::size_t>(at - text.data());
}

inline std::size_t parseShortDecimal(std::string_view text, double& value) {
    return parseShortDecimal(text, value, text.data() + text.size());
}

// parseNumberField without the fast path: the conversion that the fast path
// must agree with, kept callable so that the two can be compared.
bool parseNumberFieldGeneral(std::string_view field, double& value);
