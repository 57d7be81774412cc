// The language of --keys: every character is the key of that character,
// except "{", which starts a named key up to "}" ("{Esc}", "{CtrlLeft}",
// "{F1}", "{AltP}", "{CtrlA}"); "{Right 5}" is five Right keys and "{{" is
// the character "{".  Names are case-insensitive.
#pragma once

#include <string>
#include <string_view>

#include "platform/keyboard.h"

// Turns a --keys text into its keys, a repeated key kept as one entry with
// its count; false with the reason in error (a note without "vp: ").
bool parseKeyText(std::string_view text, KeyScript& keys, std::string& error);
