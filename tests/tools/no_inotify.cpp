// Preloaded into vp by a whole-program test: inotify is not there, as on a
// system without it or out of its instances, so a followed file must be
// looked at on its own clock.  Each call is noted in the file that
// VP_NO_INOTIFY_NOTE names, so the test knows the program asked.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

void noteCall(const char* name) {
    const char* note = std::getenv("VP_NO_INOTIFY_NOTE");
    if (note == nullptr) {
        return;
    }
    const int fd = ::open(note, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t wrote = ::write(fd, name, std::strlen(name));
        ::close(fd);
    }
}

}  // namespace

extern "C" int inotify_init1(int) {
    noteCall("inotify_init1\n");
    errno = ENOSYS;
    return -1;
}

extern "C" int inotify_init() {
    noteCall("inotify_init\n");
    errno = ENOSYS;
    return -1;
}
