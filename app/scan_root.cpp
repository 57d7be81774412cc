#include "app/scan_root.h"

#include "platform/current_dir.h"
#include "platform/dir_search.h"

namespace {

bool isDriveRoot(const std::string& name) {
    return name.size() == 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/');
}

bool isDriveName(const std::string& name) { return name.size() == 2 && name[1] == ':'; }

bool isSearchableDirectory(const std::string& name) { return isDirectory(name); }

}  // namespace

bool workOutScanRoot(const std::string& name, const std::string& currentDir,
                     const std::function<bool(const std::string&)>& isDirectory, std::string& root) {
    // The drive forms are taken as they are and never checked: on this system
    // such a root usually does not exist, and the scan then finds no files.
    if (name == ".") {
        root = currentDir;
    } else if (isDriveRoot(name)) {
        root = name;
    } else if (isDriveName(name)) {
        root = name + "/";
    } else if (name == "\\") {
        root = "/";
    } else {
        if (name.empty() || !isDirectory(name)) {
            return false;
        }
        root = name;
    }
    return true;
}

bool workOutScanRoot(const std::string& name, std::string& root) {
    return workOutScanRoot(name, name == "." ? currentDirectory() : std::string(), isSearchableDirectory, root);
}
