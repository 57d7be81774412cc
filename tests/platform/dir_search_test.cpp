#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <map>
#include <string>
#include <utility>

#include "platform/dir_search.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;

struct Seen {
    int attribute;
    std::int64_t size;
    int year;
};

std::map<std::string, Seen> listAll(const std::string& pattern, std::uint8_t mask) {
    std::map<std::string, Seen> seen;
    SearchRecord record;
    for (int error = findFirst(pattern, mask, record); error == SearchOk; error = findNext(record)) {
        seen[record.found.name] = Seen{record.found.attribute, record.found.size, record.found.year};
    }
    return seen;
}

TEST(DirSearch, AttributesAndSizesOfEachKindOfEntry) {
    TempTree tree;
    tree.file("plain.txt", 1234, 2001);
    tree.file("locked.bin", 77, 2002);
    tree.mode("locked.bin", 0444);
    tree.dir("sub", 2003);
    tree.dir("frozen", 2004);
    tree.mode("frozen", 0555);
    tree.link("plain.txt", "alias");
    ASSERT_EQ(mkfifo(tree.at("pipe").c_str(), 0644), 0);

    std::map<std::string, Seen> seen = listAll(tree.root + "/*.*", AttributeMaskAll);
    struct Row {
        const char* name;
        int attribute;
        std::int64_t size;
        int year;
    };
    const Row expected[] = {
        {"plain.txt", 0, 1234, 2001},
        {"locked.bin", 1, 77, 2002},
        {"sub", 16, 0, 2003},
        {"frozen", 17, 0, 2004},
        {"alias", 0, static_cast<std::int64_t>(std::string("plain.txt").size()), 0},
        {"pipe", 4, 0, 0},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (const Row& row : expected) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(seen.count(row.name));
        EXPECT_EQ(seen[row.name].attribute, row.attribute);
        EXPECT_EQ(seen[row.name].size, row.size);
        if (row.year != 0) {
            EXPECT_EQ(seen[row.name].year, row.year);
        }
    }

    // Without the system bit in the mask the fifo is left out.
    std::map<std::string, Seen> directoryMask = listAll(tree.root + "/*.*", AttributeDirectory);
    EXPECT_EQ(directoryMask.size(), std::size(expected) - 1);
    EXPECT_FALSE(directoryMask.count("pipe"));
}

// Byte order: bytes of 128 and more (UTF-8 names) come after "z".
TEST(DirSearch, ListsInNameOrderWithoutDotEntries) {
    TempTree tree;
    for (const char* name : {"b", ".hidden", "\xc3\xa9t\xc3\xa9", "a.c", "z", "C", "..x"}) {
        tree.file(name, 1);
    }
    std::string order;
    SearchRecord record;
    for (int error = findFirst(tree.root + "/*.*", AttributeMaskAll, record); error == SearchOk;
         error = findNext(record)) {
        order += record.found.name + "|";
    }
    EXPECT_EQ(order, "..x|.hidden|C|a.c|b|z|\xc3\xa9t\xc3\xa9|");
}

// Every file with several links carries its own device and inode out of the
// search, whatever order the directory gave the entries in.
TEST(DirSearch, FilesWithSeveralLinksKeepTheirIdentity) {
    TempTree tree;
    tree.dir("other");
    for (int i = 0; i < 40; ++i) {
        std::string name = std::to_string(i * 7919 % 1000);
        tree.file(name, i);
        if (i % 3 != 0) {
            tree.hardLink(name, "other/" + name);
        }
    }
    SearchRecord record;
    int files = 0;
    for (int error = findFirst(tree.root + "/*.*", AttributeMaskAll, record); error == SearchOk;
         error = findNext(record)) {
        if (record.found.attribute != 0) {
            continue;
        }
        ++files;
        struct stat st;
        ASSERT_EQ(lstat(tree.at(record.found.name).c_str(), &st), 0);
        SCOPED_TRACE(record.found.name);
        EXPECT_EQ(record.found.severalLinks, st.st_nlink > 1);
        EXPECT_EQ(record.found.inode, st.st_nlink > 1 ? st.st_ino : 0);
        EXPECT_EQ(record.found.device, st.st_nlink > 1 ? st.st_dev : 0);
        EXPECT_EQ(record.found.size, st.st_size);
    }
    EXPECT_EQ(files, 40);
}

// No entry, and the reason when something could not be read.
TEST(DirSearch, MissingOrEmptyDirectoryReportsNoEntry) {
    TempTree tree;
    tree.dir("empty");
    tree.file("plain", 5);
    const std::pair<const char*, int> rows[] = {
        {"empty/*.*", 0}, {"gone/*.*", ENOENT}, {"plain/*.*", ENOTDIR}, {"gone", ENOENT}, {"plain/x", ENOTDIR},
    };
    for (const auto& [pattern, error] : rows) {
        SearchRecord record;
        record.systemError = -1;
        EXPECT_NE(findFirst(tree.at(pattern), AttributeMaskAll, record), SearchOk) << pattern;
        EXPECT_EQ(record.systemError, error) << pattern;
        EXPECT_NE(findNext(record), SearchOk) << pattern;
    }
    SearchRecord found;
    ASSERT_EQ(findFirst(tree.at("plain"), AttributeMaskAll, found), SearchOk);
    EXPECT_EQ(found.systemError, 0);
}

// A directory that cannot be read gives its errno; one that can be listed
// but not entered (read without search permission) keeps no entry it could
// not look up, and says why.
TEST(DirSearch, UnreadableDirectoryGivesItsReason) {
    TempTree tree;
    tree.mode("", 0755);
    tree.dir("closed");
    tree.dir("listable");
    tree.file("listable/f", 3);
    tree.mode("closed", 0);
    tree.mode("listable", 0444);
    SearchRecord closed;
    SearchRecord listable;
    {
        walktest::WithoutReadRights rights(tree.at("closed"));
        if (rights.stillReadable()) {
            tree.mode("listable", 0755);
            GTEST_SKIP() << "running with the right to read any directory";
        }
        EXPECT_NE(findFirst(tree.at("closed/*.*"), AttributeMaskAll, closed), SearchOk);
        EXPECT_NE(findFirst(tree.at("listable/*.*"), AttributeMaskAll, listable), SearchOk);
    }
    tree.mode("closed", 0755);
    tree.mode("listable", 0755);
    EXPECT_EQ(closed.systemError, EACCES);
    EXPECT_EQ(listable.systemError, EACCES);
}

TEST(DirSearch, OneNamedEntryFollowsItsOwnLink) {
    TempTree tree;
    tree.dir("real");
    tree.file("real/inside", 10);
    tree.link("real", "via");
    tree.link("nowhere", "dangling");
    SearchRecord record;
    ASSERT_EQ(findFirst(tree.at("via"), AttributeDirectory, record), SearchOk);
    EXPECT_EQ(record.found.name, "via");
    EXPECT_EQ(record.found.attribute, 16);
    EXPECT_NE(findNext(record), SearchOk);
    ASSERT_EQ(findFirst(tree.at("real/"), AttributeDirectory, record), SearchOk);
    EXPECT_EQ(record.found.name, "real");
    EXPECT_NE(findFirst(tree.at("dangling"), AttributeDirectory, record), SearchOk);
    // Listing the directory through the link reads the target.
    EXPECT_EQ(listAll(tree.at("via/*.*"), AttributeMaskAll).count("inside"), 1u);
}

TEST(DirSearch, DirectoryOnAnotherDeviceGetsTheSystemBit) {
    struct stat root;
    struct stat proc;
    if (stat("/", &root) != 0 || stat("/proc", &proc) != 0 || root.st_dev == proc.st_dev) {
        GTEST_SKIP() << "no separate /proc mount";
    }
    setScanRootDevice("/");
    std::map<std::string, Seen> seen = listAll("/*.*", AttributeMaskAll);
    std::map<std::string, Seen> walked = listAll("/*.*", AttributeDirectory);
    endDirectoryScan();
    ASSERT_TRUE(seen.count("proc"));
    EXPECT_EQ(seen["proc"].attribute & AttributeSystem, AttributeSystem);
    EXPECT_FALSE(walked.count("proc"));
    // Outside a scan no device is compared.
    EXPECT_EQ(listAll("/*.*", AttributeDirectory).count("proc"), 1u);
}

TEST(DirSearch, SearchAgainReusesTheSnapshot) {
    TempTree tree;
    tree.file("one", 1);
    tree.dir("two");
    SearchRecord record;
    ASSERT_EQ(findFirst(tree.root + "/*.*", AttributeMaskAll, record), SearchOk);
    // The directory changes after the snapshot was taken: the snapshot stands.
    tree.file("three", 3);
    int count = 1;
    while (findNext(record) == SearchOk) {
        ++count;
    }
    EXPECT_EQ(count, 2);
    ASSERT_EQ(findFirstAgain(AttributeDirectory, record), SearchOk);
    EXPECT_EQ(record.found.name, "one");
}

// A directory deeper than PATH_MAX characters is listed and looked up.
TEST(DirSearch, PathsLongerThanPathMax) {
    TempTree tree;
    std::string name(200, 'n');
    std::string path = tree.root;
    int fd = open(tree.root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    while (path.size() < 3 * PATH_MAX) {
        ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
        int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        ASSERT_GE(next, 0);
        fd = next;
        path += "/" + name;
    }
    int file = openat(fd, "deep.dat", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(ftruncate(file, 4321), 0);
    close(file);
    close(fd);

    std::map<std::string, Seen> seen = listAll(path + "/*.*", AttributeMaskAll);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen["deep.dat"].size, 4321);
    SearchRecord record;
    ASSERT_EQ(findFirst(path + "/deep.dat", AttributeMaskAll, record), SearchOk);
    EXPECT_EQ(record.found.size, 4321);
    ASSERT_EQ(findFirst(path, AttributeDirectory, record), SearchOk);
    EXPECT_EQ(record.found.name, name);
    // The same with the scan's kept directory as the base.
    setScanRootDevice(tree.root);
    EXPECT_EQ(listAll(path.substr(0, path.size() - name.size() - 1) + "/*.*", AttributeMaskAll).size(), 1u);
    EXPECT_EQ(listAll(path + "/*.*", AttributeMaskAll).size(), 1u);
    endDirectoryScan();
}

// The year of a time stamp, checked at the turn of each year in UTC and in
// a zone with summer time.
TEST(DirSearch, LocalYearAtTheTurnOfTheYear) {
    const char* saved = std::getenv("TZ");
    std::string savedZone = saved ? saved : "";
    for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0"}) {
        setenv("TZ", zone, 1);
        tzset();
        endDirectoryScan();
        for (int year : {1969, 1970, 1999, 2000, 2038, 2050, 2051}) {
            SCOPED_TRACE(std::string(zone) + " " + std::to_string(year));
            std::tm start{};
            start.tm_year = year - 1900;
            start.tm_mday = 1;
            start.tm_isdst = -1;
            std::int64_t first = std::mktime(&start);
            // Each value twice: once computed, once from the remembered bounds.
            for (int repeat = 0; repeat < 2; ++repeat) {
                EXPECT_EQ(localYear(first - 1), year - 1);
                EXPECT_EQ(localYear(first), year);
                EXPECT_EQ(localYear(first + 86400 * 200), year);
            }
        }
    }
    if (saved) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    endDirectoryScan();
}

}  // namespace
