#include "app/walk_stop_keys.h"

#include <cstdint>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

bool escTypedDuringWalk(const Screen& shown) {
    if (quitRequested()) {
        return true;
    }
    // Every key typed since the last look is read; waitKey is not used,
    // since while --keys keys are left it would hand out one of those.
    bool esc = false;
    while (!esc && pollKeyboard(shown)) {
        std::uint8_t code = readKey();
        if (code == 0) {
            code = readKey();
        }
        esc = code == KeyEsc || quitRequested();
    }
    return esc;
}
