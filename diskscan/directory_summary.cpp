#include "diskscan/directory_summary.h"

#include <string_view>
#include <unordered_map>

#include "diskscan/directory_walk.h"
#include "diskscan/usage_tables.h"

namespace {

constexpr std::size_t MaxExtensionLength = 12;
// A directory with more distinct extensions than this finds them through
// a hash map; below it a look along the few it has is quicker.
constexpr std::size_t ExtensionsSearchedInOrder = 16;

struct ExtensionFinder {
    const DirectorySnapshot& snapshot;
    DirectorySummary& summary;
    std::unordered_map<std::string_view, std::uint32_t> index;

    std::uint32_t find(std::string_view name, bool blanks, std::uint32_t offset) {
        auto& shares = summary.extensions;
        if (shares.size() <= ExtensionsSearchedInOrder) {
            for (std::uint32_t i = 0; i < shares.size(); ++i) {
                if (shares[i].blanks == blanks && (blanks || shareName(snapshot, shares[i]) == name)) {
                    return i;
                }
            }
        } else {
            std::string_view key = blanks ? std::string_view("   ") : name;
            if (auto it = index.find(key); it != index.end()) {
                return it->second;
            }
        }
        auto added = static_cast<std::uint32_t>(shares.size());
        shares.push_back(ExtensionShare{offset, static_cast<std::uint16_t>(name.size()), blanks, 0});
        if (shares.size() > ExtensionsSearchedInOrder) {
            if (index.empty()) {
                for (std::uint32_t i = 0; i < shares.size(); ++i) {
                    index.emplace(shares[i].blanks ? std::string_view("   ") : shareName(snapshot, shares[i]), i);
                }
            } else {
                index.emplace(blanks ? std::string_view("   ") : name, added);
            }
        }
        return added;
    }
};

int yearShare(DirectorySummary& summary, int year) {
    if (year < FirstYear || year >= FirstYear + YearCount) {
        return -1;
    }
    const int entry = year - FirstYear + 1;
    for (std::size_t i = 0; i < summary.years.size(); ++i) {
        if (summary.years[i].entry == entry) {
            return static_cast<int>(i);
        }
    }
    summary.years.push_back(YearShare{entry, 0});
    return static_cast<int>(summary.years.size() - 1);
}

}  // namespace

std::string_view shareName(const DirectorySnapshot& snapshot, const ExtensionShare& share) {
    if (share.blanks) {
        return "   ";
    }
    return std::string_view(snapshot.names).substr(share.nameOffset, share.nameLength);
}

void summariseDirectory(const DirectorySnapshot& snapshot, DirectorySummary& summary) {
    summary = DirectorySummary{};
    ExtensionFinder finder{snapshot, summary, {}};
    const std::string_view names = snapshot.names;
    for (std::size_t i = 0; i < snapshot.entries.size(); ++i) {
        const ListedEntry& entry = snapshot.entries[i];
        if (isWalkedDirectory(entry.attribute)) {
            summary.subdirectories.push_back(static_cast<std::uint32_t>(i));
        }
        if (entry.attribute == AttributeDirectory) {
            continue;
        }
        ++summary.countedEntries;
        if ((entry.attribute & AttributeDirectory) == 0) {
            ++summary.files;
        }
        const std::string_view name = names.substr(entry.nameOffset, entry.nameLength);
        // The rule of extensionOf, kept as a place in the names.
        const std::size_t dot = name.rfind('.');
        const bool blanks = dot == std::string_view::npos || dot == 0;
        const std::string_view extension = blanks ? std::string_view() : name.substr(dot + 1, MaxExtensionLength);
        const auto offset = blanks ? 0u : static_cast<std::uint32_t>(entry.nameOffset + dot + 1);
        const std::uint32_t share = finder.find(extension, blanks, offset);
        const int year = yearShare(summary, entry.year);
        if (entry.linkNumber != 0) {
            const FileIdentity& file = snapshot.links[entry.linkNumber - 1];
            summary.sharedFiles.push_back(SharedFile{share, year, entry.size, file.device, file.inode});
            continue;
        }
        summary.extensions[share].bytes += entry.size;
        if (year >= 0) {
            summary.years[static_cast<std::size_t>(year)].bytes += entry.size;
        }
        summary.bytes += entry.size;
    }
}
