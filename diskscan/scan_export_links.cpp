/*
 * Lets an entry's bytes count once per (device, inode): the set's insert reports true for a new
 * key, false for a repeat.
 */
#include "diskscan/scan_export_links.h"

bool countsLink(CountedLinks& links, const ScanEntry& entry) {
    const bool linked = entry.hardLinked || entry.linkCount > 1;
    if (!linked || entry.notRegular || entry.inode == 0) {
        return true;
    }
    return links.counted.insert(ExportLinkKey{entry.device, entry.inode}).second;
}
