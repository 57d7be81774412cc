/*
 * Doubles a buffer until the path from getcwd fits.
 */
#include "platform/current_dir.h"

#include <unistd.h>

#include <vector>

std::string currentDirectory() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Errors other than ERANGE also retry, until 2 MiB has failed.
        if (buffer.size() > (1u << 20)) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}
