// Placeholder: the font is being drawn.
#include "platform/font.h"

const Glyph& glyphFor(unsigned char) {
    static const Glyph box = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};
    return box;
}
