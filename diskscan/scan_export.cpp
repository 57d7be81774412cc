/*
 * Maps exclusion reasons to their texts in the export format and back.
 */
#include "diskscan/scan_export.h"

std::string_view excludedText(ExcludedReason reason) {
    switch (reason) {
    case ExcludedReason::None:
        return "";
    case ExcludedReason::Pattern:
        return "pattern";
    case ExcludedReason::OtherFileSystem:
        return "otherfs";
    case ExcludedReason::KernelFileSystem:
        return "kernfs";
    case ExcludedReason::FirmLink:
        return "frmlnk";
    case ExcludedReason::Other:
        // Shares the return below with any value outside the enumerators.
        break;
    }
    return "other";
}

ExcludedReason excludedReasonOf(std::string_view text) {
    if (text == "pattern") {
        return ExcludedReason::Pattern;
    }
    if (text == "otherfs" || text == "othfs") {
        return ExcludedReason::OtherFileSystem;
    }
    if (text == "kernfs") {
        return ExcludedReason::KernelFileSystem;
    }
    if (text == "frmlnk") {
        return ExcludedReason::FirmLink;
    }
    // Any unknown text, the empty one included, becomes Other and is written again as "other";
    // None is never returned.
    return ExcludedReason::Other;
}
