// The export writer: the file it makes of a few events, names as bytes,
// blocks of a bounded size, a failing sink, and a file that is whole
// however the events stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diskscan/scan_export_writer.h"
#include "platform/safe_output.h"
#include "tests/support/scan_export_support.h"
#include "tests/support/walk_tree.h"

namespace {

// What a test's sink received. Both fields grow together, so the sizes in blocks add up to
// bytes.size(), and a test can check the content and how it was cut up from one run.
struct Written {
    std::string bytes;
    std::vector<std::size_t> blocks;  // the size of each block handed out
};

// The sink holds a reference to the caller's Written, not to anything in this function, so
// returning the writer by value is fine but the Written has to outlive it. Its constant true tells
// the writer to go on after each block.
ScanExportWriter writerInto(Written& written, std::int64_t timestamp = 1798908007) {
    ScanExportWriter writer;
    startScanExport(writer, ScanExportHeader{"vp", "1.0.0", timestamp}, [&written](std::string_view block) {
        written.bytes.append(block);
        written.blocks.push_back(block.size());
        return true;
    });
    return writer;
}

// The default device is shared by most entries here, so a "dev" field appears only where a test
// passes another number or at the root, which has no device in force before it.
ScanEntry named(std::string_view name, std::uint64_t device = 2049) {
    ScanEntry entry;
    entry.name = name;
    entry.device = device;
    return entry;
}

// The device in force follows the nesting. Entering mnt changes it from 2049 to 77, so fifo and
// closed, also on 77, carry no "dev". Two leaves bring 2049 back, which is why proc gets "dev":4
// and x.o gets none.
TEST(ScanExportWriter, WritesTheFormatWithWhatDiffersOnly) {
    Written written;
    ScanExportWriter writer = writerInto(written);
    ScanEntry root = named("/srv/data");
    root.mtime = 1700000000;
    root.hasMtime = true;
    writeExportRoot(writer, root);
    ScanEntry file = named("a.txt");
    file.apparentSize = 5000;
    file.diskSize = 8192;
    // A time before 1970 is negative and has to keep its sign in the file.
    file.mtime = -315619200;
    file.hasMtime = true;
    writeExportEntry(writer, file);
    ScanEntry linked = named("shared");
    linked.apparentSize = 7;
    // One flag brings three fields with it: the inode, "hlnkc" and the link count. The disk size
    // is not set on this entry, so no "dsize" is written for it.
    linked.hardLinked = true;
    linked.inode = 1234;
    linked.linkCount = 3;
    writeExportEntry(writer, linked);
    ScanEntry mount = named("mnt", 77);
    writeExportEnter(writer, mount);
    ScanEntry fifo = named("fifo", 77);
    fifo.notRegular = true;
    writeExportEntry(writer, fifo);
    ScanEntry closed = named("closed", 77);
    // An unreadable directory is still entered and left, which gives an array holding only its own
    // record: [{"name":"closed","read_error":true}].
    closed.readError = true;
    writeExportEnter(writer, closed);
    writeExportLeave(writer);
    writeExportLeave(writer);
    ScanEntry other = named("proc", 4);
    other.excluded = ExcludedReason::OtherFileSystem;
    writeExportEntry(writer, other);
    ScanEntry skipped = named("x.o");
    skipped.excluded = ExcludedReason::Pattern;
    writeExportEntry(writer, skipped);
    // This closes the root's array. The last "]" and the line end of the expected text come from
    // finishing.
    writeExportLeave(writer);
    ASSERT_TRUE(finishScanExport(writer));
    EXPECT_EQ(written.bytes,
              "[1,2,{\"progname\":\"vp\",\"progver\":\"1.0.0\",\"timestamp\":1798908007},\n"
              "[{\"name\":\"/srv/data\",\"dev\":2049,\"mtime\":1700000000},\n"
              "{\"name\":\"a.txt\",\"asize\":5000,\"dsize\":8192,\"mtime\":-315619200},\n"
              "{\"name\":\"shared\",\"asize\":7,\"ino\":1234,\"hlnkc\":true,\"nlink\":3},\n"
              "[{\"name\":\"mnt\",\"dev\":77},\n"
              "{\"name\":\"fifo\",\"notreg\":true},\n"
              "[{\"name\":\"closed\",\"read_error\":true}]],\n"
              "{\"name\":\"proc\",\"dev\":4,\"excluded\":\"otherfs\"},\n"
              "{\"name\":\"x.o\",\"excluded\":\"pattern\"}]]\n");
    // Read back, every device is the one in force again.
    const exporttest::ReadOutcome read = exporttest::readTotals(written.bytes);
    ASSERT_TRUE(read.ok) << read.failure;
    // The root, mnt and closed. The two excluded entries, proc and x.o, are written as plain
    // records and open no directory.
    EXPECT_EQ(read.totals.directories, 3);
    EXPECT_EQ(read.totals.excluded, 2);
    EXPECT_EQ(read.totals.readErrors, 1);
}

TEST(ScanExportWriter, WritesNamesAsTheirBytes) {
    struct Case {
        std::string name;
        std::string written;
    };
    const Case cases[] = {
        {"plain.txt", "\"plain.txt\""},
        {"quo\"te\\back", "\"quo\\\"te\\\\back\""},
        {"tab\tnl\ncr\rbs\bff\f", "\"tab\\tnl\\ncr\\rbs\\bff\\f\""},
        {std::string("nul\0x\x01\x1f", 7), "\"nul\\u0000x\\u0001\\u001f\""},
        {"del\x7f", "\"del\x7f\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"bad\xff\xfe\xc3", "\"bad\xff\xfe\xc3\""},  // not UTF-8: as it is, as ncdu writes it
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exportString(c.name), c.written) << c.name;
    }
}

TEST(ScanExportWriter, HandsOutBlocksOfABoundedSize) {
    Written written;
    ScanExportWriter writer = writerInto(written);
    writeExportRoot(writer, named("/r"));
    constexpr int Directories = 2000;
    constexpr int FilesEach = 100;
    // Capacity is sampled rather than size, since a buffer that has just been handed out may be
    // empty and still own the memory it grew to.
    std::size_t largestHeld = 0;
    for (int d = 0; d < Directories; ++d) {
        const std::string directory = "directory-" + std::to_string(d);
        writeExportEnter(writer, named(directory));
        for (int f = 0; f < FilesEach; ++f) {
            const std::string name = "file-" + std::to_string(f) + ".dat";
            ScanEntry file = named(name);
            file.apparentSize = f * 1000;
            file.hasMtime = true;
            file.mtime = 1600000000 + f;
            writeExportEntry(writer, file);
        }
        writeExportLeave(writer);
        largestHeld = std::max(largestHeld, writer.block.capacity());
    }
    ASSERT_TRUE(finishScanExport(writer));
    EXPECT_GT(written.blocks.size(), 100u);
    // The last block is left out because finishing hands over whatever remains, however short. The
    // others run from 65536 to 65735 bytes: a block goes out once a record carries it past 64 KiB,
    // and a record here is only about 57 bytes long.
    for (std::size_t i = 0; i + 1 < written.blocks.size(); ++i) {
        EXPECT_GE(written.blocks[i], 64u * 1024) << "block " << i;
        EXPECT_LT(written.blocks[i], 64u * 1024 + 200) << "block " << i;
    }
    EXPECT_LT(largestHeld, 80u * 1024);
    const exporttest::ReadOutcome read = exporttest::readTotals(written.bytes);
    ASSERT_TRUE(read.ok) << read.failure;
    EXPECT_EQ(read.totals.entries, Directories * FilesEach);
    // Each directory holds 1000 * (0 + 1 + ... + 99) = 4,950,000 bytes, so 2000 of them hold
    // 9,900,000,000. That is past 32 bits, hence the 64-bit first factor.
    EXPECT_EQ(read.totals.apparent, std::int64_t{Directories} * 1000 * FilesEach * (FilesEach - 1) / 2);
}

TEST(ScanExportWriter, StopsAtTheFirstBlockItsSinkRefuses) {
    int calls = 0;
    ScanExportWriter writer;
    // The sink refuses from its first call, so the count shows whether the writer ever comes back
    // to it.
    startScanExport(writer, ScanExportHeader{"vp", "1.0.0", 0}, [&calls](std::string_view) {
        ++calls;
        return false;
    });
    writeExportRoot(writer, named("/r"));
    // At about 41 bytes a record this makes some 200 KB, more than three blocks, so a writer that
    // ignored the refusal would call the sink again.
    for (int i = 0; i < 5000; ++i) {
        writeExportEntry(writer, named("a-file-with-a-long-name-" + std::to_string(i)));
    }
    EXPECT_FALSE(finishScanExport(writer));
    EXPECT_EQ(calls, 1);
    // After a refusal, later entries must not pile up in memory for a sink that will take nothing
    // more.
    EXPECT_TRUE(writer.block.empty());
}

TEST(ScanExportWriter, GivesAWholeFileHoweverTheEventsStop) {
    Written written;
    ScanExportWriter writer = writerInto(written);
    writeExportEntry(writer, named("before-the-root"));  // ignored
    writeExportLeave(writer);                            // ignored
    writeExportRoot(writer, named("/r"));
    writeExportRoot(writer, named("/second-root"));      // ignored
    writeExportEnter(writer, named("a"));
    writeExportEnter(writer, named("b"));
    writeExportEntry(writer, named("f"));
    // The walk stops here: finishing closes b, a and the root.
    ASSERT_TRUE(finishScanExport(writer));
    EXPECT_TRUE(finishScanExport(writer));  // a second time writes nothing
    writeExportEntry(writer, named("after-the-end"));  // ignored
    const exporttest::ReadOutcome read = exporttest::readTotals(written.bytes);
    ASSERT_TRUE(read.ok) << read.failure;
    EXPECT_EQ(read.totals.root, "/r");
    // The set shows that none of the four ignored events left a record, and that the root's own
    // name is not counted among the names.
    EXPECT_EQ(read.totals.names, (std::set<std::string>{"a", "b", "f"}));
    // Depth counts from the root as 0: a is 1, b is 2 and f, inside b, is 3.
    EXPECT_EQ(read.totals.maxDepth, 3);
    // Without a root there is no file.
    Written none;
    ScanExportWriter empty = writerInto(none);
    // The header alone must not reach the sink either, so the failed finish leaves no bytes at
    // all.
    EXPECT_FALSE(finishScanExport(empty));
    EXPECT_TRUE(none.bytes.empty());
}

TEST(ScanExportWriter, WritesAFileThroughTheSafeOutput) {
    walktest::TempTree tree;
    // The target exists beforehand, so the test covers replacing an old file and not just creating
    // a new one.
    tree.file("old.json", 3);
    const std::string path = tree.at("old.json");
    std::string error;
    // The callback's result decides whether the output counts as written, so it returns what
    // finishing reports. The sink gets the same reason string, to say why a write to the
    // descriptor failed.
    const bool written = writeOutputSafely(
        path, ".json.tmp",
        [](int descriptor, std::string& reason) {
            ScanExportWriter writer;
            startScanExport(writer, ScanExportHeader{"vp", "1.0.0", 5}, descriptorSink(descriptor, reason));
            writeExportRoot(writer, named("/r"));
            writeExportEntry(writer, named("a"));
            return finishScanExport(writer);
        },
        error);
    ASSERT_TRUE(written) << error;
    const exporttest::ReadOutcome read = exporttest::readTotalsOfFile(path);
    ASSERT_TRUE(read.ok) << read.failure;
    EXPECT_EQ(read.totals.names, (std::set<std::string>{"a"}));
    // Only the target is left in the directory: the temporary file with the .json.tmp ending must
    // be gone after success.
    EXPECT_EQ(exporttest::sortedNames(tree.root), (std::vector<std::string>{"old.json"}));
}

}  // namespace
