// Exclusion patterns: on a made tree they leave out what ncdu's own
// --exclude and --exclude-from leave out; the quick forms of plain and
// "*suffix" patterns decide as the glob itself would; the patterns file.
#include <gtest/gtest.h>
#include <fnmatch.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "diskscan/directory_walk.h"
#include "diskscan/scan_exclusions.h"
#include "tests/support/scan_export_support.h"
#include "tests/support/walk_tree.h"

namespace {

using namespace exporttest;
using walktest::TempTree;

// The names are chosen to meet the patterns' edge cases: "big" and "bag" for a single wildcard
// character, a real star for an escaped one, a blank inside a name, and a.txt at two levels.
void makeTree(const TempTree& tree) {
    tree.file("a.txt", 1);
    tree.file("b.txt", 1);
    tree.file("main.o", 1);
    tree.file("*star", 1);
    tree.file("sp ace", 1);
    tree.dir(".hidden");
    tree.file(".hidden/x", 1);
    tree.dir("sub");
    tree.file("sub/a.txt", 1);
    tree.file("sub/lib.o", 1);
    tree.dir("sub/deep");
    tree.file("sub/deep/big", 1);
    tree.file("sub/deep/bag", 1);
    tree.dir("src");
    tree.dir("src/gen");
    tree.file("src/gen/out.c", 1);
    tree.file("src/keep.c", 1);
}

// The paths below the root that a walk with these patterns leaves out:
// each excluded entry, none below an excluded directory.
void excludedByUs(const ExclusionPatterns& patterns, const std::string& root, const std::string& below,
                  std::set<std::string>& out) {
    // The pattern check gets the full path of the directory, so a pattern may also match parts of
    // the root. What is recorded is relative to the root, to compare with the paths built from
    // ncdu's export.
    const std::string path = below.empty() ? root : root + "/" + below;
    for (const std::string& name : sortedNames(path)) {
        const std::string relative = below.empty() ? name : below + "/" + name;
        if (isExcluded(patterns, path, name)) {
            out.insert(relative);
            // Skipping the descent makes an excluded directory count as one path: for "sub/deep"
            // the set holds just that, not the files in it.
            continue;
        }
        struct stat st {};
        // With lstat a symbolic link to a directory is not a directory, so the recursion cannot
        // leave the tree or go round in a circle.
        if (lstat((path + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            excludedByUs(patterns, root, relative, out);
        }
    }
}

// The paths below the root that ncdu's export marks as excluded by a pattern.
std::set<std::string> excludedByNcdu(const std::string& options, const std::string& root) {
    int status = 0;
    // The user's own ncdu settings could add exclusions, so they are ignored. The export goes to
    // standard output and is read with the reader of this program.
    const std::string file = commandOutput("ncdu --ignore-config " + options + " -o - " + shellQuoted(root), status);
    std::set<std::string> out;
    EXPECT_EQ(status, 0) << file;
    TextFile memory;
    openTextMemory(file, memory);
    ScanExportReader reader;
    startScanExportReader(reader, memory);
    std::vector<std::string> open;  // the directories below the root
    ScanReadResult result;
    while ((result = nextScanEvent(reader)) == ScanReadResult::Event) {
        std::string path;
        for (const std::string& name : open) {
            path += name + "/";
        }
        // The path is put together before the event changes the stack, so a directory being
        // entered has its own name in it once.
        path += std::string(reader.entry.name);
        switch (reader.event) {
        case ScanEventKind::Root:
            // The root's name is not pushed, which keeps every path relative to the root.
            open.clear();
            break;
        case ScanEventKind::Enter:
            open.push_back(std::string(reader.entry.name));
            // A directory can be marked as excluded too, so it takes the same check as a file. It
            // is pushed even then, because a Leave follows each Enter.
            [[fallthrough]];
        case ScanEventKind::Entry:
            if (reader.entry.excluded == ExcludedReason::Pattern) {
                out.insert(path);
            }
            break;
        case ScanEventKind::Leave:
            // The root's own Leave arrives with the stack already empty, as the root was never
            // pushed, and popping an empty vector is undefined.
            if (!open.empty()) {
                open.pop_back();
            }
            break;
        }
    }
    EXPECT_EQ(result, ScanReadResult::End) << scanExportFailureText(reader.failure);
    return out;
}

TEST(ScanExclusions, LeaveOutWhatNcduLeavesOut) {
    ASSERT_TRUE(haveProgram("ncdu")) << "ncdu is needed: sh tools/install-deps.sh --test";
    TempTree tree;
    makeTree(tree);
    const std::string base = tree.root.substr(tree.root.rfind('/') + 1);  // vp-walk-XXXXXX
    // Besides plain names and wildcards, there are patterns that reach into or above the root
    // (base + "/sub", the full path), one that is only the beginning of a name ("a.tx") and ones
    // with a slash at the start or the end.
    const std::vector<std::string> cases = {
        "a.txt",     "*.o",       "sub/deep",   "deep/big", "su*",       "*deep*",        "s*b",
        "sub/*",     "b?g",       "*/big",      "[ab].txt", "\\*star",   ".hidden",       "src/gen",
        "*.c",       "sp ace",    "*",          "d*p/b*",   "a.tx",      "/sub",          base + "/sub",
        tree.root + "/src",       "/tmp/vp-walk-*/sub/a.txt",            "vp-walk-*", "sub/deep/",
    };
    for (const std::string& pattern : cases) {
        ExclusionPatterns patterns;
        addExclusionPattern(patterns, pattern);
        std::set<std::string> ours;
        excludedByUs(patterns, tree.root, "", ours);
        // The expected set is whatever ncdu does with the pattern. Quoting keeps the shell from
        // expanding the stars or splitting at the blank.
        EXPECT_EQ(ours, excludedByNcdu("--exclude " + shellQuoted(pattern), tree.root)) << pattern;
    }
    // Several patterns, from a file with CR LF ends and an empty line.
    const std::string list = tree.root + ".exclude";
    writeFile(list, "*.o\r\n\nsrc/gen\nsp ace\n");
    ExclusionPatterns patterns;
    std::string error;
    ASSERT_TRUE(readExclusionFile(list, patterns, error)) << error;
    std::set<std::string> ours;
    excludedByUs(patterns, tree.root, "", ours);
    EXPECT_EQ(ours, excludedByNcdu("-X " + shellQuoted(list), tree.root));
    // The set is also spelt out, so that two equally empty answers could not pass. main.o shows
    // that the CR is no part of "*.o", and "sp ace" that a blank inside a line is.
    EXPECT_EQ(ours, (std::set<std::string>{"main.o", "sp ace", "src/gen", "sub/lib.o"}));
    std::remove(list.c_str());
}

// The bytes of the files du lists below the root with --exclude (du -ab
// counts a file of several links once, as the walk does; unlike the walk it
// does not list its later links at all).
std::int64_t bytesByDu(const std::string& options, const std::string& root) {
    int status = 0;
    // With -a du lists files as well as directories, and with -b it gives apparent sizes in bytes.
    // Each line is the size, a tab and the path.
    const std::string listing = commandOutput("du -ab " + options + " " + shellQuoted(root), status);
    EXPECT_EQ(status, 0) << listing;
    std::int64_t bytes = 0;
    std::size_t at = 0;
    while (at < listing.size()) {
        const std::size_t end = listing.find('\n', at);
        // If the last line has no line end, end is npos and the length is far too large; substr
        // then stops at the end of the text.
        const std::string line = listing.substr(at, end - at);
        at = end == std::string::npos ? listing.size() : end + 1;
        const std::size_t tab = line.find('\t');
        struct stat st {};
        // The figure du gives for a directory includes all that lies below it, so adding it would
        // count files again. A symbolic link is looked at itself and counts with its own size.
        if (tab != std::string::npos && lstat(line.substr(tab + 1).c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            bytes += std::stoll(line.substr(0, tab));
        }
    }
    return bytes;
}

// The walk with the patterns counts what du counts with them, and numbers
// what it left out.
TEST(ScanExclusions, TheWalkCountsWhatDuCountsWithThem) {
    TempTree tree;
    makeTree(tree);
    tree.file("sub/deep/large.bin", 70000);
    // Two names for one file of 70000 bytes. When the pattern "large.bin" leaves out the first
    // name, the bytes must still be counted through src/linked.bin.
    tree.hardLink("sub/deep/large.bin", "src/linked.bin");
    tree.link("a.txt", "sub/link");
    tree.file("sub/deep/big.txt", 500);
    tree.file("src/gen/more.o", 3000);
    const std::vector<std::vector<std::string>> cases = {
        {}, {"*.o"}, {"sub/deep"}, {"*.txt", "src"}, {".hidden", "b?g"}, {"*/big"}, {"large.bin"}, {"*"},
    };
    for (const std::vector<std::string>& texts : cases) {
        ExclusionPatterns patterns;
        std::string options;
        for (const std::string& text : texts) {
            addExclusionPattern(patterns, text);
            options += " --exclude=" + shellQuoted(text);
        }
        std::set<std::string> leftOut;
        // What is left out does not depend on the number of threads, so it is worked out once for
        // both walks.
        excludedByUs(patterns, tree.root, "", leftOut);
        for (int threads : {1, 4}) {
            // Each walk gets new tables, so that nothing counted with one thread is still there
            // for four.
            UsageTables usage;
            fillYearTable(usage);
            WalkControl control;
            control.threads = threads;
            control.exclusions = &patterns;
            const WalkResult walked = walkDirectory(tree.root, usage, control);
            EXPECT_EQ(walked.bytes, bytesByDu(options, tree.root)) << options;
            // The walk counts an excluded directory as one, however much it holds, just as
            // excludedByUs does.
            EXPECT_EQ(walked.excluded, static_cast<std::int64_t>(leftOut.size())) << options;
        }
    }
}

TEST(ScanExclusions, QuickFormsDecideAsTheGlobDoes) {
    const std::vector<std::string> patterns = {"big", "deep/big", "*.o", "*", "*/big", "a", ".git", "/r/a", "*a/b"};
    // Many of these are near misses: /r/xbig ends in "big" but not at the start of a name,
    // /r/adeep/big does the same to "deep/big", and some have a doubled slash or no leading one.
    const std::vector<std::string> paths = {"/r/big",   "/r/x/big",    "/r/xbig",  "/r/big/x", "/r/deep/big",
                                            "/r/adeep/big", "/r/x.o",  "/r/o",     "/r//big",  "r/big",
                                            "big",      "/r/a",        "/r/a/b",   "/r/.git",  "/r/x.git"};
    for (const std::string& text : patterns) {
        ExclusionPatterns quick;
        addExclusionPattern(quick, text);
        ExclusionPatterns glob;
        // Storing the pattern directly as a Glob goes round addExclusionPattern, which chooses the
        // quick forms, so the same text is decided in both ways.
        glob.patterns.push_back(ExclusionPattern{ExclusionPattern::Kind::Glob, text, ""});
        for (const std::string& path : paths) {
            EXPECT_EQ(isExcluded(quick, path), isExcluded(glob, path)) << text << " on " << path;
        }
    }
    // An empty pattern is not stored at all, so it cannot match anything.
    ExclusionPatterns none;
    addExclusionPattern(none, "");
    EXPECT_TRUE(none.patterns.empty());
    EXPECT_FALSE(isExcluded(none, "/r/a"));
}

TEST(ScanExclusions, ReadsAPatternALineAndSaysWhatIsWrong) {
    TempTree tree;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> patterns;
        std::string error;
    };
    // The NUL case needs its length of 9 given, or the string would end at the NUL. It also shows
    // that patterns read before the bad line stay: "ok" is kept though the call fails.
    const Case cases[] = {
        {"LF, CR LF, empty lines", "a\nb\r\n\n\r\nc", {"a", "b", "c"}, ""},
        {"blanks belong to the pattern", " a \n\tb", {" a ", "\tb"}, ""},
        {"a comment sign is a character", "#x\n", {"#x"}, ""},
        {"an empty file", "", {}, ""},
        {"a NUL byte", std::string("ok\nbad\0x\n", 9), {"ok"}, "line 2: a pattern holding a NUL byte"},
    };
    for (const Case& c : cases) {
        const std::string path = tree.at("patterns");
        writeFile(path, c.bytes);
        ExclusionPatterns patterns;
        std::string error;
        EXPECT_EQ(readExclusionFile(path, patterns, error), c.error.empty()) << c.what;
        // A successful read must leave the error empty, which the cases with an empty error text
        // check here.
        EXPECT_EQ(error, c.error) << c.what;
        std::vector<std::string> texts;
        for (const ExclusionPattern& pattern : patterns.patterns) {
            texts.push_back(pattern.text);
        }
        EXPECT_EQ(texts, c.patterns) << c.what;
    }
    ExclusionPatterns patterns;
    std::string error;
    // Both failures give the system's own text for the error, without the path.
    EXPECT_FALSE(readExclusionFile(tree.at("missing"), patterns, error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(readExclusionFile(tree.root, patterns, error));
    EXPECT_EQ(error, "Is a directory");
}

}  // namespace
