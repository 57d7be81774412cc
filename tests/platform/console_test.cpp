// What the console writes: a note names files and folders of anyone's
// making, and stays one line without a control sequence.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"

namespace {

// A note names files and folders of anyone's making: it stays one line and
// sends no control sequence, wherever standard error goes.
TEST(TerminalEcho, NotesShowControlBytesAsQuestionMarks) {
    std::string notes;
    setNoteCapture(&notes);
    writeNote("/tmp/a\x1b]0;title\x07/b\nc: Permission denied\x7f\xc3\xa9");
    setNoteCapture(nullptr);
    EXPECT_EQ(notes, "vp: /tmp/a?]0;title?/b?c: Permission denied?\xc3\xa9\n");
}

}  // namespace
