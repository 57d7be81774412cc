#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "diskscan/walk_pool.h"

namespace {

// The index of nodes by identity against a plain set of (identity, node)
// pairs, through growth, many nodes to one identity, removals in any order
// (gaps closed across the end of the table) and removals of what is not
// there.
TEST(NodesByIdentity, FindsWhatWasAddedAndNotWhatWasRemoved) {
    std::vector<std::unique_ptr<WalkNode>> nodes;
    for (int i = 0; i < 3000; ++i) {
        nodes.push_back(std::make_unique<WalkNode>());
    }
    NodesByIdentity index;
    std::set<std::pair<std::uint64_t, const WalkNode*>> held;  // (inode, node), device 7
    std::mt19937 random(19);
    auto identityOf = [](std::uint64_t inode) { return FileIdentity{7, inode}; };
    auto check = [&] {
        for (std::uint64_t inode = 0; inode < 400; ++inode) {
            std::set<const WalkNode*> found;
            index.any(identityOf(inode), [&found](const WalkNode* node) {
                found.insert(node);
                return false;
            });
            std::set<const WalkNode*> expected;
            for (auto it = held.lower_bound({inode, nullptr}); it != held.end() && it->first == inode; ++it) {
                expected.insert(it->second);
            }
            ASSERT_EQ(found, expected) << "inode " << inode;
        }
    };
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 1500; ++i) {
            const std::uint64_t inode = random() % 400;  // several nodes to most identities
            WalkNode* node = nodes[random() % nodes.size()].get();
            if (held.insert({inode, node}).second) {
                index.add(identityOf(inode), node);
            }
        }
        check();
        for (int i = 0; i < 1200 && !held.empty(); ++i) {
            auto it = held.begin();
            std::advance(it, random() % held.size());
            index.remove(identityOf(it->first), it->second);
            held.erase(it);
            index.remove(identityOf(401), nodes[0].get());  // never added
        }
        check();
    }
    EXPECT_EQ(index.used, held.size());
    EXPECT_TRUE(index.any(identityOf(held.begin()->first), [](const WalkNode*) { return true; }));
    EXPECT_FALSE(index.any(FileIdentity{8, held.begin()->first}, [](const WalkNode*) { return true; }));
}

}  // namespace
