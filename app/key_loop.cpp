// Placeholder: the key loop is being written.
#include "app/key_loop.h"

#include "app/program_end.h"

std::uint8_t waitKey() { finishNormally(); }
void keyLoop() {}
