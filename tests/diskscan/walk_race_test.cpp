// A tree whose owner swaps its directories for links to a directory outside
// it while the walk runs: whatever the timing and the number of threads,
// the walk never counts an entry from outside the tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "diskscan/directory_walk.h"
#include "diskscan/usage_tables.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;

constexpr int Leaves = 30;
constexpr char SecretExtension[] = "topsecret";

// The same shape in both: top/mid/leafN with files, and files beside them;
// the secret's files all carry the secret extension, and its leaves hold one
// more directory, which the tree has nowhere.
void makeShape(const TempTree& tree, bool secret) {
    const std::string extension = secret ? SecretExtension : "txt";
    tree.dir("top");
    tree.dir("top/mid");
    tree.file("top/a." + extension, 1);
    tree.file("top/mid/b." + extension, 2);
    for (int i = 0; i < Leaves; ++i) {
        const std::string leaf = "top/mid/leaf" + std::to_string(i);
        tree.dir(leaf);
        for (int f = 0; f < 4; ++f) {
            tree.file(leaf + "/f" + std::to_string(f) + "." + extension, 3);
        }
        if (secret) {
            tree.dir(leaf + "/classified");
            tree.file(leaf + "/classified/c." + extension, 5);
        }
    }
}

// Swaps each of the tree's directories named in swapped for a link to the
// same place in the secret tree and back, over and over, until told to end.
class Swapper {
public:
    Swapper(const TempTree& tree, const TempTree& secret, std::vector<std::string> swapped)
        : thread_([this, &tree, &secret, swapped] {
              while (!done_.load()) {
                  for (const std::string& name : swapped) {
                      const std::string place = tree.at(name);
                      const std::string away = place + ".away";
                      if (std::rename(place.c_str(), away.c_str()) != 0) {
                          continue;
                      }
                      if (symlink(secret.at(name).c_str(), place.c_str()) == 0) {
                          ++swaps_;
                          std::this_thread::yield();
                          unlink(place.c_str());
                      }
                      std::rename(away.c_str(), place.c_str());
                  }
              }
          }) {}
    ~Swapper() { stop(); }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;

    void stop() {
        done_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    long swaps() const { return swaps_.load(); }

private:
    std::atomic<bool> done_{false};
    std::atomic<long> swaps_{0};
    std::thread thread_;
};

// What the tables hold of the secret tree: its extension or a directory
// that only it has.
std::string secretsIn(const UsageTables& tables) {
    std::string found;
    for (int i = 1; i <= extCount(tables); ++i) {
        if (extensionEntry(tables, i).name == SecretExtension) {
            found += "extension " + extensionEntry(tables, i).name + "\n";
        }
    }
    for (int i = 1; i <= dirCount(tables); ++i) {
        if (directoryPath(tables, i).find("classified") != std::string::npos) {
            found += "directory " + directoryPath(tables, i) + "\n";
        }
    }
    return found;
}

TEST(WalkRace, ALinkSwappedInIsNeverFollowed) {
    TempTree tree;
    TempTree secret;
    makeShape(tree, false);
    makeShape(secret, true);
    std::vector<std::string> swapped = {"top", "top/mid"};
    for (int i = 0; i < Leaves; i += 7) {
        swapped.push_back("top/mid/leaf" + std::to_string(i));
    }
    std::int64_t changed = 0;
    long swaps = 0;
    {
        Swapper swapper(tree, secret, swapped);
        for (int threads : {1, 2, 16}) {
            for (int run = 0; run < 40; ++run) {
                SCOPED_TRACE("threads " + std::to_string(threads) + ", run " + std::to_string(run));
                UsageTables tables;
                fillYearTable(tables);
                WalkControl control;
                control.threads = threads;
                WalkResult result = walkDirectory(tree.root, tables, control);
                ASSERT_EQ(secretsIn(tables), "");
                changed += result.changed;
            }
        }
        swaps = swapper.swaps();
    }
    // The race did take place: directories were swapped while walked.
    EXPECT_GT(swaps, 0);
    RecordProperty("changed", static_cast<int>(changed));
}

}  // namespace
