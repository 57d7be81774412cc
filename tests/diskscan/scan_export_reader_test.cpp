// The export reader: what it gives for the files it takes, the one message
// (with its byte) for each kind of file it refuses, nesting of any depth,
// and the same events whatever blocks the file arrives in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "diskscan/scan_export_links.h"
#include "diskscan/scan_export_reader.h"
#include "tests/support/scan_export_support.h"

namespace {

// The events of a file, one text each ("entry a 5 dev=1"), then "end" or
// "failed: byte N: ...".
std::vector<std::string> eventsFrom(TextFile& file) {
    // The last text is always the outcome, as the loop can only be left through End or Failed, and
    // each adds its text first. The events before a failure are kept.
    std::vector<std::string> events;
    ScanExportReader reader;
    startScanExportReader(reader, file);
    for (;;) {
        const ScanReadResult result = nextScanEvent(reader);
        if (result == ScanReadResult::End) {
            events.push_back("end");
            return events;
        }
        if (result == ScanReadResult::Failed) {
            events.push_back("failed: " + scanExportFailureText(reader.failure));
            return events;
        }
        const ScanEntry& e = reader.entry;
        // Indexed by the value of the event, so the order here must be that of ScanEventKind.
        static const char* const kinds[] = {"root", "entry", "enter", "leave"};
        std::string text = kinds[static_cast<int>(reader.event)];
        // A leave is the bare word. For the others each optional part is written only when it is
        // set, so comparing the whole text also shows that no other flag was raised.
        if (reader.event != ScanEventKind::Leave) {
            // Sizes are written as apparent/disk, and a field the file leaves out shows as 0. The
            // device is always written because an entry may take it from its directory.
            text += " " + std::string(e.name) + " " + std::to_string(e.apparentSize) + "/" +
                    std::to_string(e.diskSize) + " dev=" + std::to_string(e.device);
            if (e.hasMtime) {
                text += " mtime=" + std::to_string(e.mtime);
            }
            // The inode shows only for an entry marked as hard linked; one given without the mark
            // would not appear in the text.
            if (e.hardLinked) {
                text += " ino=" + std::to_string(e.inode);
            }
            if (e.linkCount != 0) {
                text += " nlink=" + std::to_string(e.linkCount);
            }
            if (e.notRegular) {
                text += " notreg";
            }
            if (e.readError) {
                text += " read_error";
            }
            if (e.excluded != ExcludedReason::None) {
                text += " excluded=" + std::string(excludedText(e.excluded));
            }
        }
        events.push_back(text);
    }
}

// All events are gathered before this returns, so the bytes need to last only for the call and may
// come from a temporary string.
std::vector<std::string> events(std::string_view bytes) {
    TextFile file;
    openTextMemory(bytes, file);
    return eventsFrom(file);
}

// There is always a last text, even for an empty file, so back() is valid.
std::string outcome(std::string_view bytes) { return events(bytes).back(); }

// Version, metadata and a root directory left open. A case adds a comma and its entry and then
// "]]": the first bracket closes the root, the second the export.
const std::string Head = "[1,2,{\"progname\":\"t\"},\n[{\"name\":\"/r\"}";

TEST(ScanExportReader, GivesTheEventsInTheFilesOrderWithTheDeviceInForce) {
    const std::string file = "[1,2,{\"progname\":\"ncdu\",\"progver\":\"1.18\",\"timestamp\":1798913036},\n"
                             "[{\"name\":\"/tmp/t\",\"asize\":4096,\"dsize\":4096,\"dev\":5},\n"
                             "{\"name\":\"a.txt\",\"asize\":5,\"dsize\":4096,\"ino\":9,\"hlnkc\":true,\"nlink\":2},\n"
                             "[{\"name\":\"mnt\",\"dev\":7},\n"
                             "{\"name\":\"f\",\"asize\":1,\"mtime\":-315619200},\n"
                             "[{\"name\":\"closed\",\"read_error\":true}]],\n"
                             "{\"name\":\"fifo\",\"notreg\":true},\n"
                             "[{\"name\":\"proc\",\"dev\":24,\"excluded\":\"othfs\"}],\n"
                             "{\"name\":\"x.o\",\"dev\":0,\"excluded\":\"pattern\"}]]\n";
    // The device follows the nesting. "mnt" sets 7, which "f" and "closed" take over; after the
    // leave of "mnt", "fifo" is back at the root's 5. A device given by an entry wins, even 0 as
    // for "x.o". The reason "othfs" in the file comes out as "otherfs".
    const std::vector<std::string> expected = {
        "root /tmp/t 4096/4096 dev=5",
        "entry a.txt 5/4096 dev=5 ino=9 nlink=2",
        "enter mnt 0/0 dev=7",
        "entry f 1/0 dev=7 mtime=-315619200",
        "enter closed 0/0 dev=7 read_error",
        "leave",
        "leave",
        "entry fifo 0/0 dev=5 notreg",
        "enter proc 0/0 dev=24 excluded=otherfs",
        "leave",
        "entry x.o 0/0 dev=0 excluded=pattern",
        "leave",
        "end",
    };
    EXPECT_EQ(events(file), expected);
    TextFile memory;
    openTextMemory(file, memory);
    ScanExportReader reader;
    startScanExportReader(reader, memory);
    // The metadata stands before the root in the file, so one call, which gives the root, is
    // enough to have it read.
    ASSERT_EQ(nextScanEvent(reader), ScanReadResult::Event);
    EXPECT_EQ(reader.info.progname, "ncdu");
    EXPECT_EQ(reader.info.progver, "1.18");
    EXPECT_TRUE(reader.info.hasTimestamp);
    EXPECT_EQ(reader.info.timestamp, 1798913036);
}

struct Accepted {
    const char* what;
    std::string file;
    std::string event;  // the event of the entry, the second of the file
};

TEST(ScanExportReader, TakesWhatWritersWrite) {
    const std::string deep10 = std::string(10, '[') + std::string(10, ']');
    // The limits differ by field: a size goes up to 2^63 - 1, a device up to 2^64 - 1, and a time
    // down to -2^63. Unknown fields stand before and after the name, so skipping one must stop
    // exactly at its end for the next known field to be found.
    const Accepted cases[] = {
        {"minor 0", "[1,0,{},[{\"name\":\"/r\"},{\"name\":\"a\",\"asize\":1}]]", "entry a 1/0 dev=0"},
        {"minor 10000", "[1,10000,{},[{\"name\":\"/r\"},{\"name\":\"a\"}]]", "entry a 0/0 dev=0"},
        {"unknown fields of every kind",
         Head + ",{\"uid\":0,\"x\":{\"y\":[1,{\"z\":null}],\"w\":\"\\u0041\"},\"name\":\"a\",\"k\":" + deep10 +
             ",\"f\":-1.5e+3,\"t\":true,\"n\":null,\"asize\":3}]]",
         "entry a 3/0 dev=0"},
        {"white space everywhere", " [ 1 , 2 , { } ,\r\n\t[ { \"name\" : \"/r\" } , { \"name\" : \"a\" } ] ] \n",
         "entry a 0/0 dev=0"},
        {"elements after the root", "[1,2,{},[{\"name\":\"/r\"},{\"name\":\"a\"}],[9],{\"q\":1}]", "entry a 0/0 dev=0"},
        {"the largest numbers",
         Head + ",{\"name\":\"a\",\"asize\":9223372036854775807,\"dev\":18446744073709551615,"
                "\"mtime\":-9223372036854775808}]]",
         "entry a 9223372036854775807/0 dev=18446744073709551615 mtime=-9223372036854775808"},
        {"minus zero", Head + ",{\"name\":\"a\",\"asize\":-0}]]", "entry a 0/0 dev=0"},
        {"an escaped key", Head + ",{\"na\\u006de\":\"a\",\"\\u0061size\":4}]]", "entry a 4/0 dev=0"},
        {"a later name wins", Head + ",{\"name\":\"a\",\"name\":\"b\"}]]", "entry b 0/0 dev=0"},
        {"hlnkc false", Head + ",{\"name\":\"a\",\"hlnkc\":false}]]", "entry a 0/0 dev=0"},
        {"an unknown reason", Head + ",{\"name\":\"a\",\"excluded\":\"cache\"}]]", "entry a 0/0 dev=0 excluded=other"},
    };
    for (const Accepted& c : cases) {
        const std::vector<std::string> got = events(c.file);
        // A file refused before its entry can give fewer than two texts, and got[1] would then be
        // read past the end.
        ASSERT_GE(got.size(), 2u) << c.what;
        EXPECT_EQ(got[1], c.event) << c.what;
        // The entry alone would not show that the rest was taken, such as the elements after the
        // root.
        EXPECT_EQ(got.back(), "end") << c.what;
    }
}

TEST(ScanExportReader, NamesAreBytesWithTheirEscapesDecoded) {
    struct Case {
        const char* written;   // between the quotes
        std::string name;      // the bytes read
    };
    // A doubled backslash is one backslash in the file, so those cases hold escapes, while \xff is
    // the byte itself. The pair d83d de00 gives 0x10000 + 0x3d * 0x400 + 0x200 = 0x1f600, four
    // bytes in UTF-8. A lone surrogate becomes U+FFFD (ef bf bd), and what follows it is still
    // read: after a lone d800 the pair d83d de00 decodes as usual.
    const Case cases[] = {
        {"raw\xff\xfe", "raw\xff\xfe"},  // not UTF-8: kept as it is
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"caf\\u00e9", "caf\xc3\xa9"},
        {"\\\"\\\\\\b\\f\\n\\r\\t", "\"\\\b\f\n\r\t"},
        {"\\u20AC", "\xe2\x82\xac"},
        {"\\ud83d\\ude00", "\xf0\x9f\x98\x80"},          // a surrogate pair
        {"\\ud800x", "\xef\xbf\xbdx"},                    // a lone high surrogate
        {"\\udc00", "\xef\xbf\xbd"},                      // a lone low surrogate
        {"\\ud800\\ud83d\\ude00", "\xef\xbf\xbd\xf0\x9f\x98\x80"},
        {"\\ud800\\n", "\xef\xbf\xbd\n"},
        {"\\ud800", "\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        const std::string file = Head + ",{\"name\":\"" + c.written + "\"}]]";
        TextFile memory;
        openTextMemory(file, memory);
        ScanExportReader reader;
        startScanExportReader(reader, memory);
        // The first event is the root from Head; the entry with the name under test is the second.
        ASSERT_EQ(nextScanEvent(reader), ScanReadResult::Event) << c.written;
        ASSERT_EQ(nextScanEvent(reader), ScanReadResult::Event) << c.written << ": " << reader.failure.reason;
        EXPECT_EQ(std::string(reader.entry.name), c.name) << c.written;
    }
}

struct Refused {
    const char* what;
    std::string file;
    std::string at;  // the text at whose first byte the reader stops ("": one past the end)
    std::string reason;
};

// Depth 3 gives "[[[]]]".
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ScanExportReader, RefusesBadFilesNamingTheByte) {
    const std::string entry = Head + ",{\"name\":\"a\"";
    // The text in "at" is looked for from the start of the file, Head included, so it must be long
    // enough not to occur earlier: "{\"asize" and not just "{". In the case nested too deep, "[]"
    // first occurs at the innermost bracket, which is the one over the limit. A missing name is
    // reported at the opening brace of its entry, since only the whole object shows that it is
    // missing.
    const Refused cases[] = {
        {"an empty file", "", "", "expected \"[\" (a scan export starts with it), but the file ends"},
        {"not JSON", "hello", "hello", "expected \"[\" (a scan export starts with it)"},
        {"another major version", "[2,0,{},[{\"name\":\"/r\"}]]", "2,", "major version 2 (only 1 is read)"},
        {"a later minor version", "[1,10001,{},[{\"name\":\"/r\"}]]", "10001",
         "minor version 10001 (0 to 10000 are read)"},
        {"a version that is no number", "[1,\"2\",{},[{\"name\":\"/r\"}]]", "\"2\"",
         "expected a number for the minor version"},
        {"no metadata", "[1,2,[{\"name\":\"/r\"}]]", "[{", "expected \"{\" (the metadata)"},
        {"a root that is no directory", "[1,2,{},{\"name\":\"/r\"}]", "{\"name", "expected \"[\" (the root directory)"},
        {"cut after an entry", entry + "}", "", "expected \",\" or \"]\", but the file ends"},
        {"cut inside an entry", entry, "", "expected \",\" or \"}\", but the file ends"},
        {"cut inside a name", Head + ",{\"name\":\"ab", "", "expected the end of the string, but the file ends"},
        {"cut inside a number", Head + ",{\"name\":\"a\",\"asize\":12", "", "expected \",\" or \"}\", but the file ends"},
        {"cut after the root", Head + "]", "", "expected \",\" or \"]\", but the file ends"},
        {"a missing comma", Head + "{\"name\":\"a\"}]]", "{\"name\":\"a\"", "expected \",\" or \"]\""},
        {"a trailing comma in an object", Head + ",{\"name\":\"a\",}]]", "}]]", "expected a string (a key)"},
        {"a directory without its info", Head + ",[]]]", "]]]", "expected \"{\" (the directory's info)"},
        {"a number as a child", Head + ",5]]", "5]", "expected \"{\" (an entry) or \"[\" (a directory)"},
        {"bytes after the end", Head + "]]x", "x", "expected the end of the file"},
        {"a negative size", Head + ",{\"name\":\"a\",\"asize\":-1}]]", "-1", "\"asize\" is negative"},
        {"a size past 63 bits", Head + ",{\"name\":\"a\",\"dsize\":9223372036854775808}]]", "922",
         "\"dsize\" is out of range (0 to 9223372036854775807)"},
        {"a device past 64 bits", Head + ",{\"name\":\"a\",\"dev\":18446744073709551616}]]", "184",
         "\"dev\" is out of range (0 to 18446744073709551615)"},
        {"a huge number", Head + ",{\"name\":\"a\",\"ino\":" + std::string(400, '9') + "}]]", "999",
         "\"ino\" is out of range (0 to 18446744073709551615)"},
        {"an mtime past 64 bits", Head + ",{\"name\":\"a\",\"mtime\":-9223372036854775809}]]", "-922",
         "\"mtime\" is out of range (a 64-bit number)"},
        {"a fraction", Head + ",{\"name\":\"a\",\"asize\":1.5}]]", "1.5", "\"asize\" is not a whole number"},
        {"an exponent", Head + ",{\"name\":\"a\",\"asize\":1e3}]]", "1e3", "\"asize\" is not a whole number"},
        {"a leading zero", Head + ",{\"name\":\"a\",\"asize\":01}]]", "1}", "expected \",\" or \"}\""},
        {"a lone minus", Head + ",{\"name\":\"a\",\"x\":-}]]", "}]]", "expected a digit"},
        {"a size as text", Head + ",{\"name\":\"a\",\"asize\":\"5\"}]]", "\"5\"", "expected a number for \"asize\""},
        {"a flag that is no flag", Head + ",{\"name\":\"a\",\"hlnkc\":1}]]", "1}", "expected true or false for \"hlnkc\""},
        {"a misspelt literal", Head + ",{\"name\":\"a\",\"x\":nul}]]", "nul", "expected a JSON value"},
        {"no name", Head + ",{\"asize\":1}]]", "{\"asize", "an entry without a \"name\""},
        {"an empty object", Head + ",{}]]", "{}", "an entry without a \"name\""},
        {"an empty name", Head + ",{\"name\":\"\"}]]", "\"\"}", "an empty name"},
        {"a name with a slash", Head + ",{\"name\":\"a/b\"}]]", "\"a/b", "a name holding \"/\""},
        {"a name with NUL", Head + ",{\"name\":\"a\\u0000b\"}]]", "\"a\\u", "a name holding a NUL byte"},
        {"a directory named ..", Head + ",[{\"name\":\"..\"}]]]", "\"..\"",
         "the name \"..\", which is no entry of a directory"},
        {"a root holding NUL", "[1,2,{},[{\"name\":\"/r\\u0000\"}]]", "\"/r", "a name holding a NUL byte"},
        {"a name that is no string", Head + ",{\"name\":5}]]", "5}", "expected a string"},
        {"a long name", Head + ",{\"name\":\"" + std::string(MaxExportNameLength + 1, 'n') + "\"}]]", "\"nnn",
         "a name longer than 65536 bytes"},
        {"a raw line end in a name", Head + ",{\"name\":\"a\nb\"}]]", "\nb",
         "a control character in a string (it must be written as an escape)"},
        {"an unknown escape", Head + ",{\"name\":\"a\\qb\"}]]", "qb", "expected an escape (one of \"\\/bfnrtu after \\)"},
        {"a short \\u escape", Head + ",{\"name\":\"a\\u12x\"}]]", "x\"",
         "expected a hexadecimal digit of a \\u escape"},
        {"an unknown value nested too deep", Head + ",{\"name\":\"a\",\"x\":" + nested(MaxSkippedNesting + 1) + "}]]",
         "[]",
         "a value nested deeper than 10000 levels"},
        {"an unclosed unknown value", Head + ",{\"name\":\"a\",\"x\":[1,{\"y\":2", "", "expected \",\" or \"}\", but the file ends"},
        {"an object's key that is no string", Head + ",{\"name\":\"a\",\"x\":{1:2}}]]", "1:2", "expected a string (a key)"},
        {"a missing colon", Head + ",{\"name\" \"a\"}]]", "\"a\"}", "expected \":\""},
    };
    for (const Refused& c : cases) {
        // An empty "at" means the file ends too soon, and the place is then one past its last
        // byte.
        const std::size_t at = c.at.empty() ? c.file.size() : c.file.find(c.at);
        // A text not found would give npos, and adding 1 to that wraps round to byte 0.
        ASSERT_NE(at, std::string::npos) << c.what;
        // Messages count bytes from 1: "hello" is refused at index 0, which is byte 1. The whole
        // message is compared, so its wording is fixed here too.
        EXPECT_EQ(outcome(c.file), "failed: byte " + std::to_string(at + 1) + ": " + c.reason) << c.what;
    }
}

TEST(ScanExportReader, ReadsNestingOfAnyDepthWithoutRecursion) {
    // A chain of 100,000 directories each holding one file, like a walk of
    // the deepest trees a file system lets one make.
    constexpr int Depth = 100000;
    std::string file = "[1,2,{},[{\"name\":\"/deep\"}";
    for (int i = 0; i < Depth; ++i) {
        // Each round opens a directory inside the last one, puts a file in it and leaves it open.
        file += ",[{\"name\":\"d\"},{\"name\":\"f\",\"asize\":1}";
    }
    // Depth brackets close the chain, and two more close the root and the export.
    file += std::string(Depth, ']') + "]]";
    const exporttest::ReadOutcome read = exporttest::readTotals(file);
    ASSERT_TRUE(read.ok) << read.failure;
    // The innermost file lies one level below the last directory of the chain.
    EXPECT_EQ(read.totals.maxDepth, Depth + 1);
    // Only the files have a size, 1 byte each, so the sum shows that none was lost.
    EXPECT_EQ(read.totals.apparent, Depth);
    // Unknown values so deep are refused, never a crash.
    const std::string value = Head + ",{\"name\":\"a\",\"x\":" + nested(Depth) + "}]]";
    EXPECT_NE(outcome(value).find("nested deeper"), std::string::npos);
}

// The file written into a pipe a few bytes at a time, so the reader's
// blocks end anywhere: inside names, escapes, numbers and keys.
std::vector<std::string> eventsThroughPipe(const std::string& bytes, std::size_t chunk) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    // A pipe holds a limited number of bytes. Writing them all before the first read could block
    // for good, so the writing has a thread of its own.
    std::thread writer([&bytes, chunk, out = ends[1]] {
        for (std::size_t at = 0; at < bytes.size(); at += chunk) {
            const std::size_t length = std::min(chunk, bytes.size() - at);
            // After a failed or short write the thread stops but still closes its end, so the
            // reader meets an early end of the file and does not wait.
            if (write(out, bytes.data() + at, length) != static_cast<ssize_t>(length)) {
                break;
            }
            // As at grows by chunk, this is true at every 64th write. It gives the reader a turn,
            // so that it is more likely to find a few bytes than a full pipe.
            if (at % (chunk * 64) == 0) {
                std::this_thread::yield();
            }
        }
        // The reader sees the end of the file only when the writing end is closed; without this it
        // would wait for more bytes.
        close(out);
    });
    TextFile file;
    file.descriptor = ends[0];
    // The file takes the reading end as its own; nothing else here closes it.
    file.ownsDescriptor = true;
    std::vector<std::string> got = eventsFrom(file);
    closeTextFile(file);
    // The thread uses bytes by reference, and destroying a thread that was not joined ends the
    // program, so it is joined before the return.
    writer.join();
    return got;
}

TEST(ScanExportReader, GivesTheSameEventsWhereverItsBlocksEnd) {
    std::string file = "[1,2,{\"progname\":\"t\",\"extra\":[1,2,{\"a\":\"b\"}]},[{\"name\":\"/r\",\"dev\":3}";
    for (int i = 0; i < 40; ++i) {
        // The name mixes escapes, a surrogate pair, an escaped quote and a byte that is not UTF-8,
        // all places where a block end could do harm. The factor is a long long because 39 *
        // 123456789 = 4814814771 does not fit in 32 bits. The first round also writes a time of
        // -0.
        file += ",{\"name\":\"n\\u00e9\\ud83d\\ude00\\\"" + std::to_string(i) + "\xff\",\"asize\":" +
                std::to_string(123456789LL * i) + ",\"mtime\":-" + std::to_string(i) + ",\"x\":[true,null,{\"y\":-1.5e2}]}";
        // A directory with a device of its own after each entry: the next entry must be back at
        // the root's 3.
        file += ",[{\"name\":\"d" + std::to_string(i) + "\",\"dev\":" + std::to_string(i) + "}]";
    }
    file += "]]";
    const std::vector<std::string> whole = events(file);
    // Without this, two equal failures would pass as the same events.
    ASSERT_EQ(whole.back(), "end");
    // A chunk of 1 lets a block end after any byte, and the odd sizes shift the ends along the
    // text. A read may still gather several chunks, so these are the smallest pieces and not exact
    // ones.
    for (std::size_t chunk : {1u, 2u, 3u, 7u, 64u}) {
        EXPECT_EQ(eventsThroughPipe(file, chunk), whole) << "blocks of " << chunk;
    }
    // A refusal names the same byte.
    const std::string bad = file.substr(0, file.size() - 300) + "}}";
    const std::vector<std::string> refused = events(bad);
    // The last text holds the byte number, so equal lists mean that the place is counted over the
    // whole file and not within a block.
    EXPECT_EQ(eventsThroughPipe(bad, 5), refused);
}

TEST(ScanExportReader, EveryCallAfterTheEndOrAFailureGivesTheSame) {
    // The first file ends well; the second fails at the "x" after the export.
    for (const std::string& file : {Head + "]]", Head + "]]x"}) {
        TextFile memory;
        openTextMemory(file, memory);
        ScanExportReader reader;
        startScanExportReader(reader, memory);
        ScanReadResult last = ScanReadResult::Event;
        while (last == ScanReadResult::Event) {
            last = nextScanEvent(reader);
        }
        EXPECT_EQ(nextScanEvent(reader), last);
        // The second repeat shows that the first one did not move the reader on.
        EXPECT_EQ(nextScanEvent(reader), last);
    }
}

TEST(ScanExportLinks, CountsAFileOfSeveralLinksAtItsFirstLinkOnly) {
    struct Case {
        const char* what;
        ScanEntry entry;
        bool counts;
    };
    // A link count of 0 is what an entry without an "nlink" has, so the mark and the count can be
    // tried apart.
    auto linked = [](std::uint64_t device, std::uint64_t inode, bool marked, std::uint64_t links) {
        ScanEntry entry;
        entry.device = device;
        entry.inode = inode;
        entry.hardLinked = marked;
        entry.linkCount = links;
        return entry;
    };
    // It has the mark, an inode and two links, so only its kind can make it count each time.
    ScanEntry notRegular = linked(1, 50, true, 2);
    notRegular.notRegular = true;
    // The order is part of the test, since each case meets the links left by those before it.
    // Device and inode together name a file: inode 10 counts once on device 1 and again on device
    // 2. Either the mark or a count above 1 makes a link, so inode 20, first known by its count of
    // 3, is recognised later by the mark alone. With inode 0 there is nothing to recognise an
    // entry by, so it counts every time.
    const Case cases[] = {
        {"the first link", linked(1, 10, true, 2), true},
        {"a later link", linked(1, 10, true, 2), false},
        {"the same inode on another device", linked(2, 10, true, 2), true},
        {"nlink alone marks it", linked(1, 20, false, 3), true},
        {"a later link by nlink", linked(1, 20, true, 0), false},
        {"one link only", linked(1, 30, false, 1), true},
        {"again one link only", linked(1, 30, false, 1), true},
        {"marked without an inode", linked(1, 0, true, 2), true},
        {"again without an inode", linked(1, 0, true, 2), true},
        {"not a regular file", notRegular, true},
        {"again not a regular file", notRegular, true},
    };
    // One record serves all the cases; a new one for each would make every link a first link.
    CountedLinks links;
    for (const Case& c : cases) {
        EXPECT_EQ(countsLink(links, c.entry), c.counts) << c.what;
    }
}

}  // namespace
