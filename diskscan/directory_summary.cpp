#include "diskscan/directory_summary.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diskscan/usage_tables.h"

namespace {

constexpr std::size_t MaxExtensionLength = 12;
// A directory with more distinct extensions than this finds them through
// a hash map; below it a look along the few it has is quicker.
constexpr std::size_t ExtensionsSearchedInOrder = 16;

// The first eight bytes of an extension and its length in one number: two
// extensions of up to eight characters are equal when their keys are.
std::uint64_t extensionKey(std::string_view name, bool blanks) {
    if (blanks) {
        return ~std::uint64_t{0};
    }
    std::uint64_t key = 0;
    const std::size_t head = std::min<std::size_t>(name.size(), 7);
    for (std::size_t i = 0; i < head; ++i) {
        key |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    }
    return key | (static_cast<std::uint64_t>(name.size()) << 56);
}

// A summary as it is built, in buffers that grow.
struct SummaryParts {
    std::vector<ExtensionShare> extensions;
    std::string extensionNames;
    std::vector<YearShare> years;
    std::vector<SharedFile> sharedFiles;
    std::int64_t bytes = 0;
    std::int64_t countedEntries = 0;
    std::int64_t files = 0;
    std::int64_t excluded = 0;
    std::vector<std::uint32_t> subdirectories;
    std::vector<LargeFileCandidate> largest;
    std::string largestNames;
};

std::string_view partName(const SummaryParts& parts, const ExtensionShare& share) {
    if (share.blanks) {
        return "   ";
    }
    return std::string_view(parts.extensionNames).substr(share.nameOffset, share.nameLength);
}

struct ExtensionFinder {
    SummaryParts& summary;
    std::vector<std::uint64_t>& keys;  // of the shares, at the same index
    std::unordered_map<std::string_view, std::uint32_t>& index;

    std::vector<std::string_view>& viewed;  // each share's name in the listing

    std::uint32_t find(std::string_view name, bool blanks) {
        auto& shares = summary.extensions;
        if (shares.size() <= ExtensionsSearchedInOrder) {
            const std::uint64_t key = extensionKey(name, blanks);
            for (std::uint32_t i = 0; i < shares.size(); ++i) {
                if (keys[i] == key && (blanks || name.size() <= 7 || partName(summary, shares[i]) == name)) {
                    return i;
                }
            }
            keys.push_back(key);
        } else {
            std::string_view key = blanks ? std::string_view("   ") : name;
            if (auto it = index.find(key); it != index.end()) {
                return it->second;
            }
        }
        auto added = static_cast<std::uint32_t>(shares.size());
        const auto offset = static_cast<std::uint32_t>(summary.extensionNames.size());
        summary.extensionNames.append(name);
        viewed.push_back(name);
        shares.push_back(ExtensionShare{offset, static_cast<std::uint16_t>(name.size()), blanks, 0});
        if (shares.size() > ExtensionsSearchedInOrder) {
            // The index holds views of the listing's names, which stay put
            // while the directory is summarised.
            if (index.empty()) {
                for (std::uint32_t i = 0; i < shares.size(); ++i) {
                    index.emplace(shares[i].blanks ? std::string_view("   ") : viewed[i], i);
                }
            } else {
                index.emplace(blanks ? std::string_view("   ") : name, added);
            }
        }
        return added;
    }
};

// The place of each year entry among the summary's year shares, -1 for
// none; put back to -1 after each directory.
struct YearPlaces {
    int place[YearCount + 1];
    YearPlaces() {
        for (int& p : place) {
            p = -1;
        }
    }
};

int yearShare(SummaryParts& summary, YearPlaces& places, int year) {
    if (year < FirstYear || year >= FirstYear + YearCount) {
        return -1;
    }
    const int entry = year - FirstYear + 1;
    if (places.place[entry] < 0) {
        // The share first: a failed allocation must leave no place behind,
        // or the next directory of this thread would count into a share
        // that is not there.
        summary.years.push_back(YearShare{entry, 0});
        places.place[entry] = static_cast<int>(summary.years.size()) - 1;
    }
    return places.place[entry];
}

}  // namespace

std::string_view extensionOf(std::string_view name) {
    // (memrchr looks at several bytes a step, where a loop over the name's
    // bytes from its end mispredicts its exit at every name.)
    const void* found = name.empty() ? nullptr : memrchr(name.data(), '.', name.size());
    if (found == nullptr || found == name.data()) {
        return "   ";
    }
    const std::size_t dot = static_cast<std::size_t>(static_cast<const char*>(found) - name.data());
    return name.substr(dot + 1);
}

std::string_view shareName(const DirectorySummary& summary, const ExtensionShare& share) {
    if (share.blanks) {
        return "   ";
    }
    return std::string_view(summary.extensionNames).substr(share.nameOffset, share.nameLength);
}

namespace {

// Each thread builds its summaries in buffers of its own that keep their
// size from one directory to the next; the summary handed out is copied at
// its size.
struct SummaryScratch {
    SummaryParts summary;
    std::vector<std::uint64_t> keys;
    std::unordered_map<std::string_view, std::uint32_t> index;
    std::vector<std::string_view> viewed;
    YearPlaces years;
};

// By pointer rather than as a thread_local object, so that a thread's first
// use costs the C library no note of a destructor (which ends the process
// when memory has run out); a failed allocation is a std::bad_alloc.
thread_local SummaryScratch* summaryScratch = nullptr;

SummaryScratch& threadScratch() {
    if (summaryScratch == nullptr) {
        summaryScratch = new SummaryScratch;
    }
    return *summaryScratch;
}

template <typename T>
void copyExactly(const std::vector<T>& from, std::vector<T>& to) {
    to.assign(from.begin(), from.end());
}

void clearScratch(SummaryScratch& scratch) {
    scratch.summary.extensions.clear();
    scratch.summary.extensionNames.clear();
    scratch.summary.sharedFiles.clear();
    scratch.summary.subdirectories.clear();
    scratch.summary.bytes = 0;
    scratch.summary.countedEntries = 0;
    scratch.summary.files = 0;
    scratch.summary.excluded = 0;
    scratch.summary.largest.clear();
    scratch.summary.largestNames.clear();
    scratch.keys.clear();
    scratch.index.clear();
    scratch.viewed.clear();
    for (const YearShare& share : scratch.summary.years) {
        scratch.years.place[share.entry] = -1;
    }
    scratch.summary.years.clear();
}

void summariseInto(const DirectorySnapshot& snapshot, SummaryScratch& scratch, SummaryParts& summary,
                   const SummaryOptions& options);

}  // namespace

void findExcluded(const DirectorySnapshot& snapshot, const ExclusionPatterns& patterns, std::string_view path,
                  std::vector<std::uint8_t>& excluded) {
    excluded.clear();
    if (patterns.patterns.empty()) {
        return;
    }
    excluded.reserve(snapshot.entries.size());
    const std::string_view names = snapshot.names;
    for (const ListedEntry& entry : snapshot.entries) {
        excluded.push_back(isExcluded(patterns, path, names.substr(entry.nameOffset, entry.nameLength)) ? 1 : 0);
    }
}

void summariseDirectory(const DirectorySnapshot& snapshot, DirectorySummary& out, const SummaryOptions& options) {
    SummaryScratch& scratch = threadScratch();
    clearScratch(scratch);
    summariseInto(snapshot, scratch, scratch.summary, options);
    const SummaryParts& built = scratch.summary;
    out = DirectorySummary{};
    const std::size_t extensionBytes = built.extensions.size() * sizeof(ExtensionShare);
    const std::size_t yearBytes = built.years.size() * sizeof(YearShare);
    const std::size_t size = extensionBytes + yearBytes + built.extensionNames.size();
    if (size > 0) {
        static_assert(alignof(ExtensionShare) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
                          alignof(YearShare) <= alignof(ExtensionShare) &&
                          sizeof(ExtensionShare) % alignof(YearShare) == 0,
                      "the years follow the extensions in the block");
        out.block = std::make_unique_for_overwrite<std::byte[]>(size);
        auto* extensions = reinterpret_cast<ExtensionShare*>(out.block.get());
        std::uninitialized_copy(built.extensions.begin(), built.extensions.end(), extensions);
        out.extensions = std::span<ExtensionShare>(extensions, built.extensions.size());
        auto* years = reinterpret_cast<YearShare*>(out.block.get() + extensionBytes);
        std::uninitialized_copy(built.years.begin(), built.years.end(), years);
        out.years = std::span<YearShare>(years, built.years.size());
        char* names = reinterpret_cast<char*>(out.block.get() + extensionBytes + yearBytes);
        std::copy(built.extensionNames.begin(), built.extensionNames.end(), names);
        out.extensionNames = std::string_view(names, built.extensionNames.size());
    }
    copyExactly(built.sharedFiles, out.sharedFiles);
    if (options.subdirectories != nullptr) {
        options.subdirectories->assign(built.subdirectories.begin(), built.subdirectories.end());
    } else {
        copyExactly(built.subdirectories, out.subdirectories);
    }
    out.bytes = built.bytes;
    out.countedEntries = built.countedEntries;
    out.files = built.files;
    out.excluded = built.excluded;
    copyExactly(built.largest, out.largest);
    out.largestNames = built.largestNames;
}

namespace {

// Keeps the entry among the directory's largest files when it is one of
// them; the names are copied once at the end (keepNames).
void considerLargeFile(SummaryParts& summary, std::size_t keep, const ListedEntry& entry, std::int32_t shared) {
    std::vector<LargeFileCandidate>& largest = summary.largest;
    if (entry.size <= 0 || (largest.size() == keep && entry.size <= largest.back().size)) {
        return;
    }
    auto place = std::upper_bound(largest.begin(), largest.end(), entry.size,
                                  [](std::int64_t size, const LargeFileCandidate& c) { return size > c.size; });
    largest.insert(place, LargeFileCandidate{entry.size, entry.nameOffset, entry.nameLength, shared});
    if (largest.size() > keep) {
        largest.pop_back();
    }
}

// The candidates pointed into the listing's names; they get names of their own.
void keepNames(SummaryParts& summary, std::string_view names) {
    for (LargeFileCandidate& candidate : summary.largest) {
        const auto offset = static_cast<std::uint32_t>(summary.largestNames.size());
        summary.largestNames.append(names.substr(candidate.nameOffset, candidate.nameLength));
        candidate.nameOffset = offset;
    }
}

void summariseInto(const DirectorySnapshot& snapshot, SummaryScratch& scratch, SummaryParts& summary,
                   const SummaryOptions& options) {
    ExtensionFinder finder{summary, scratch.keys, scratch.index, scratch.viewed};
    const std::string_view names = snapshot.names;
    const std::vector<std::uint8_t>* excluded = options.excluded != nullptr && !options.excluded->empty()
                                                     ? options.excluded
                                                     : nullptr;
    for (std::size_t i = 0; i < snapshot.entries.size(); ++i) {
        const ListedEntry& entry = snapshot.entries[i];
        if (excluded != nullptr && (*excluded)[i] != 0) {
            ++summary.excluded;
            continue;
        }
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
        // An extension of three blanks goes where the names without one go:
        // the table keeps one entry for both.
        const std::string_view extension = extensionOf(name).substr(0, MaxExtensionLength);
        const bool blanks = extension == "   ";
        const std::uint32_t share = finder.find(blanks ? std::string_view() : extension, blanks);
        const int year = yearShare(summary, scratch.years, entry.year);
        const bool isFile = (entry.attribute & AttributeDirectory) == 0;
        if (entry.identityNumber != 0 && isFile) {
            const FileIdentity& file = snapshot.identities[entry.identityNumber - 1];
            if (options.largestFiles > 0) {
                considerLargeFile(summary, options.largestFiles, entry,
                                  static_cast<std::int32_t>(summary.sharedFiles.size()));
            }
            summary.sharedFiles.push_back(SharedFile{share, year, entry.size, file.device, file.inode});
            continue;
        }
        if (isFile && options.largestFiles > 0) {
            considerLargeFile(summary, options.largestFiles, entry, -1);
        }
        summary.extensions[share].bytes += entry.size;
        if (year >= 0) {
            summary.years[static_cast<std::size_t>(year)].bytes += entry.size;
        }
        summary.bytes += entry.size;
    }
    keepNames(summary, names);
}

}  // namespace

void endSummaries() {
    delete summaryScratch;
    summaryScratch = nullptr;
}
