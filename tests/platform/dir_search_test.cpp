#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/dir_search.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;

struct Seen {
    int attribute;
    std::int64_t size;
    int year;
    FileIdentity identity;  // for directories and files of several links
};

struct Listed {
    int status = ListingFailed;
    int error = 0;
    std::map<std::string, Seen> entries;
    std::string order;  // the names as listed, each followed by "|"
};

// Lists the directory at path as the root of a scan.
Listed listAll(const std::string& path) {
    Listed listed;
    ScanRules rules;
    OpenedDirectory root = openScanRoot(path, SizeKind::Apparent, rules);
    if (root.outcome != OpenOutcome::Opened) {
        listed.error = root.error;
        return listed;
    }
    const DirectorySnapshot* snapshot = nullptr;
    listed.status = readDirectoryListing(root.fd, rules, nullptr, listed.error, snapshot);
    closeDirectory(root.fd);
    for (const ListedEntry& entry : snapshot->entries) {
        std::string name = snapshot->names.substr(entry.nameOffset, entry.nameLength);
        FileIdentity identity;
        if (entry.identityNumber != 0) {
            identity = snapshot->identities[entry.identityNumber - 1];
        }
        listed.entries[name] = Seen{entry.attribute, entry.size, entry.year, identity};
        listed.order += name + "|";
    }
    return listed;
}

FileIdentity identityOfPath(const std::string& path) {
    struct stat st;
    walktest::check(lstat(path.c_str(), &st) == 0, "lstat " + path);
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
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

    Listed listed = listAll(tree.root);
    ASSERT_EQ(listed.status, ListingOk);
    std::map<std::string, Seen>& seen = listed.entries;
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
    // The directories carry what the walk checks when it opens them.
    EXPECT_EQ(seen["sub"].identity, identityOfPath(tree.at("sub")));
    EXPECT_EQ(seen["frozen"].identity, identityOfPath(tree.at("frozen")));
    EXPECT_FALSE(isWalkedDirectory(seen["pipe"].attribute));
}

// Byte order: bytes of 128 and more (UTF-8 names) come after "z".
TEST(DirSearch, ListsInNameOrderWithoutDotEntries) {
    TempTree tree;
    for (const char* name : {"b", ".hidden", "\xc3\xa9t\xc3\xa9", "a.c", "z", "C", "..x"}) {
        tree.file(name, 1);
    }
    EXPECT_EQ(listAll(tree.root).order, "..x|.hidden|C|a.c|b|z|\xc3\xa9t\xc3\xa9|");
}

// A large directory (sorted in place, and past the size from which several
// threads look its entries up) is in byte order too, each entry with its
// own size, when names share their first 8 or 16 bytes and more.
TEST(DirSearch, ALargeDirectoryIsInNameOrderWithItsEntriesSizes) {
    TempTree tree;
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        names.push_back("file" + std::to_string(100000 + i * 7 % 3000));
        names.push_back("a_shared_prefix_of_16+" + std::to_string(i));
        names.push_back(std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i));
    }
    std::map<std::string, std::int64_t> sizes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (sizes.emplace(names[i], static_cast<std::int64_t>(i) + 1).second) {
            tree.file(names[i], static_cast<std::int64_t>(i) + 1);
        }
    }
    std::string expected;
    for (const auto& [name, size] : sizes) {  // a map is in byte order
        expected += name + "|";
    }
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        ScanRules rules;
        OpenedDirectory root = openScanRoot(tree.root, SizeKind::Apparent, rules);
        ASSERT_EQ(root.outcome, OpenOutcome::Opened);
        rules.lookUpThreads = threads;
        const DirectorySnapshot* snapshot = nullptr;
        int error = 0;
        ASSERT_EQ(readDirectoryListing(root.fd, rules, nullptr, error, snapshot), ListingOk);
        closeDirectory(root.fd);
        std::string order;
        int wrongSizes = 0;
        for (const ListedEntry& entry : snapshot->entries) {
            const std::string name = snapshot->names.substr(entry.nameOffset, entry.nameLength);
            order += name + "|";
            wrongSizes += entry.size == sizes[name] ? 0 : 1;
        }
        EXPECT_EQ(order, expected);
        EXPECT_EQ(wrongSizes, 0);
    }
}

// Every file with several links carries its own device and inode out of the
// listing, whatever order the directory gave the entries in.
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
    int files = 0;
    for (const auto& [name, seen] : listAll(tree.root).entries) {
        if (seen.attribute != 0) {
            continue;
        }
        ++files;
        struct stat st;
        ASSERT_EQ(lstat(tree.at(name).c_str(), &st), 0);
        SCOPED_TRACE(name);
        EXPECT_EQ(seen.identity.inode, st.st_nlink > 1 ? st.st_ino : 0);
        EXPECT_EQ(seen.identity.device, st.st_nlink > 1 ? st.st_dev : 0);
        EXPECT_EQ(seen.size, st.st_size);
    }
    EXPECT_EQ(files, 40);
}

// A root that does not open gives the reason; an empty directory lists
// nothing.
TEST(DirSearch, MissingOrEmptyDirectory) {
    TempTree tree;
    tree.dir("empty");
    tree.file("plain", 5);
    const std::pair<const char*, int> rows[] = {{"empty", 0}, {"gone", ENOENT}, {"plain", ENOTDIR}, {"plain/x", ENOTDIR}};
    for (const auto& [path, error] : rows) {
        Listed listed = listAll(tree.at(path));
        EXPECT_EQ(listed.status, error == 0 ? ListingOk : ListingFailed) << path;
        EXPECT_EQ(listed.error, error) << path;
        EXPECT_TRUE(listed.entries.empty()) << path;
        EXPECT_EQ(isDirectory(tree.at(path)), error == 0) << path;
    }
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
    Listed closed;
    Listed listable;
    {
        walktest::WithoutReadRights rights(tree.at("closed"));
        if (rights.stillReadable()) {
            tree.mode("listable", 0755);
            GTEST_SKIP() << "running with the right to read any directory";
        }
        closed = listAll(tree.at("closed"));
        listable = listAll(tree.at("listable"));
    }
    tree.mode("closed", 0755);
    tree.mode("listable", 0755);
    EXPECT_EQ(closed.status, ListingFailed);
    EXPECT_EQ(closed.error, EACCES);
    EXPECT_EQ(listable.status, ListingOk);
    EXPECT_EQ(listable.error, EACCES);
    EXPECT_TRUE(listable.entries.empty());
}

// The root may be named through a link; below it nothing opens through one.
TEST(DirSearch, OnlyTheRootFollowsALink) {
    TempTree tree;
    tree.dir("real");
    tree.file("real/inside", 10);
    tree.link("real", "via");
    tree.link("nowhere", "dangling");
    EXPECT_TRUE(isDirectory(tree.at("via")));
    EXPECT_TRUE(isDirectory(tree.at("real/")));
    EXPECT_FALSE(isDirectory(tree.at("dangling")));
    EXPECT_EQ(listAll(tree.at("via")).entries.count("inside"), 1u);

    ScanRules rules;
    OpenedDirectory root = openScanRoot(tree.root, SizeKind::Apparent, rules);
    ASSERT_EQ(root.outcome, OpenOutcome::Opened);
    const FileIdentity real = identityOfPath(tree.at("real"));
    OpenedDirectory opened = openSubdirectory(root.fd, "real", real);
    EXPECT_EQ(opened.outcome, OpenOutcome::Opened);
    closeDirectory(opened.fd);
    EXPECT_EQ(openSubdirectory(root.fd, "via", real).outcome, OpenOutcome::Changed);
    closeDirectory(root.fd);
}

// What a subdirectory's open finds when the directory listed is no longer
// there under its name: each is a directory that changed, never another
// directory read in its place.
TEST(DirSearch, ASubdirectoryOpensOnlyAsListed) {
    TempTree tree;
    tree.dir("kept");
    tree.dir("other");
    ScanRules rules;
    OpenedDirectory root = openScanRoot(tree.root, SizeKind::Apparent, rules);
    ASSERT_EQ(root.outcome, OpenOutcome::Opened);
    const FileIdentity kept = identityOfPath(tree.at("kept"));
    EXPECT_EQ(openSubdirectory(root.fd, "gone", kept).outcome, OpenOutcome::Changed);
    EXPECT_EQ(openSubdirectory(root.fd, "other", kept).outcome, OpenOutcome::Changed);
    tree.file("file", 1);
    EXPECT_EQ(openSubdirectory(root.fd, "file", kept).outcome, OpenOutcome::Changed);
    OpenedDirectory up = openSubdirectory(root.fd, "..", kept);
    EXPECT_EQ(up.outcome, OpenOutcome::Changed);
    OpenedDirectory child = openSubdirectory(root.fd, "kept", kept);
    ASSERT_EQ(child.outcome, OpenOutcome::Opened);
    OpenedDirectory back = openSubdirectory(child.fd, "..", rules.root);
    EXPECT_EQ(back.outcome, OpenOutcome::Opened);
    closeDirectory(back.fd);
    closeDirectory(child.fd);
    closeDirectory(root.fd);
}

TEST(DirSearch, DirectoryOnAnotherDeviceGetsTheSystemBit) {
    struct stat root;
    struct stat proc;
    if (stat("/", &root) != 0 || stat("/proc", &proc) != 0 || root.st_dev == proc.st_dev) {
        GTEST_SKIP() << "no separate /proc mount";
    }
    Listed listed = listAll("/");
    ASSERT_TRUE(listed.entries.count("proc"));
    EXPECT_EQ(listed.entries["proc"].attribute & AttributeSystem, AttributeSystem);
    EXPECT_FALSE(isWalkedDirectory(listed.entries["proc"].attribute));
}

// A root deeper than PATH_MAX characters is opened and listed.
TEST(DirSearch, RootLongerThanPathMax) {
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

    Listed listed = listAll(path);
    ASSERT_EQ(listed.entries.size(), 1u);
    EXPECT_EQ(listed.entries["deep.dat"].size, 4321);
    EXPECT_TRUE(isDirectory(path));
    EXPECT_FALSE(isDirectory(path + "/deep.dat"));
}

}  // namespace
