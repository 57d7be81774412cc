#include "platform/excerpt.h"

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest a UTF-8 character is.
constexpr std::size_t MaxCharacterBytes = 4;

}  // namespace

std::string excerpt(std::string_view text, std::size_t length) {
    if (text.size() <= length) {
        return std::string(text);
    }
    // Back to the start of the character the cut falls in; bytes that are no
    // UTF-8 at all are cut where the length ends.
    std::size_t cut = length;
    while (cut > 0 && length - cut < MaxCharacterBytes - 1 && continuationByte(text[cut])) {
        --cut;
    }
    if (continuationByte(text[cut])) {
        cut = length;
    }
    return std::string(text.substr(0, cut)) + "...";
}
