/*
 * Decides whether a path is excluded by testing it, and its tails after a "/", against a list of
 * patterns. addExclusionPattern sorts each pattern into a kind once, so that plain names and "*"
 * suffixes later need a string comparison and not a call of fnmatch. Both forms of isExcluded put
 * the path into a string kept per thread and stop at the first pattern that matches. The patterns
 * are only read there, so they must be complete before threads start asking.
 */
#include "diskscan/scan_exclusions.h"

#include <fnmatch.h>

#include <cerrno>
#include <cstring>

#include "platform/text_file.h"

namespace {

// The backslash counts too, since it quotes the next character and so the text does not stand for
// itself. A "]" has no meaning without a "[" before it.
bool hasGlobCharacters(std::string_view text) { return text.find_first_of("*?[\\") != std::string_view::npos; }

// Whether some tail of path (the whole, or one starting after a "/" that no
// other "/" follows at once) is exactly literal.
bool tailIs(std::string_view path, std::string_view literal) {
    if (path == literal) {
        return true;
    }
    // A tail starts after a "/" and not with one, so a literal with a leading "/" can match only
    // as the whole path. The size test also keeps the index below from going under 0.
    if (literal.empty() || literal.front() == '/' || path.size() <= literal.size()) {
        return false;
    }
    // For "/home/a.o" and "a.o" the byte looked at is 9 - 3 - 1 = 5, the "/" before the name.
    return path.ends_with(literal) && path[path.size() - literal.size() - 1] == '/';
}

bool globMatchesTail(const ExclusionPattern& pattern, const std::string& path) {
    const char* text = pattern.text.c_str();
    if (::fnmatch(text, path.c_str(), 0) == 0) {
        return true;
    }
    // Each tail runs to the end of path and so ends in its NUL, which lets fnmatch take it without
    // a copy. The bound leaves out the empty tail after a closing "/".
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (path[i] == '/' && path[i + 1] != '/' && ::fnmatch(text, path.c_str() + i + 1, 0) == 0) {
            return true;
        }
    }
    return false;
}

bool matches(const ExclusionPattern& pattern, const std::string& path) {
    switch (pattern.kind) {
    case ExclusionPattern::Kind::Literal:
        return tailIs(path, pattern.literal);
    case ExclusionPattern::Kind::AnySuffix:
        // "*" takes any start, "/" included: the whole path is the tail
        // that matches whenever any does.
        return std::string_view(path).ends_with(pattern.literal);
    case ExclusionPattern::Kind::Glob:
        break;
    }
    return globMatchesTail(pattern, path);
}

bool anyMatches(const ExclusionPatterns& patterns, const std::string& path) {
    for (const ExclusionPattern& pattern : patterns.patterns) {
        if (matches(pattern, path)) {
            return true;
        }
    }
    return false;
}

// Each thread joins its paths in a string of its own.
std::string& joinedPath() {
    thread_local std::string joined;
    return joined;
}

}  // namespace

// ".git" becomes Literal, "*.o" AnySuffix with ".o", and "*.[ch]" keeps the default Glob. A lone
// "*" is AnySuffix with an empty literal, which every path ends with.
void addExclusionPattern(ExclusionPatterns& patterns, std::string_view pattern) {
    if (pattern.empty()) {
        return;
    }
    ExclusionPattern added;
    added.text = pattern;
    if (!hasGlobCharacters(pattern)) {
        added.kind = ExclusionPattern::Kind::Literal;
        added.literal = pattern;
    } else if (pattern.front() == '*' && !hasGlobCharacters(pattern.substr(1))) {
        added.kind = ExclusionPattern::Kind::AnySuffix;
        added.literal = pattern.substr(1);
    }
    patterns.patterns.push_back(std::move(added));
}

// Patterns read before a failure stay in patterns, so a caller that goes on after false has part
// of the file.
bool readExclusionFile(const std::string& path, ExclusionPatterns& patterns, std::string& error) {
    TextFile file;
    if (!openTextFile(path, file)) {
        error = std::strerror(file.openError);
        return false;
    }
    std::string line;
    long lineNumber = 1;
    bool ok = true;
    auto finishLine = [&]() {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find('\0') != std::string::npos) {
            error = "line " + std::to_string(lineNumber) + ": a pattern holding a NUL byte";
            return false;
        }
        addExclusionPattern(patterns, line);
        line.clear();
        ++lineNumber;
        return true;
    };
    for (;;) {
        const int c = readTextByte(file);
        if (c == TextFileError) {
            error = "read error";
            ok = false;
            break;
        }
        if (c == TextFileEnd) {
            // The last line may lack its line feed; without this its pattern would be lost.
            ok = line.empty() || finishLine();
            break;
        }
        if (c == '\n') {
            if (!finishLine()) {
                ok = false;
                break;
            }
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    closeTextFile(file);
    return ok;
}

bool isExcluded(const ExclusionPatterns& patterns, std::string_view path) {
    if (patterns.patterns.empty()) {
        return false;
    }
    std::string& joined = joinedPath();
    joined.assign(path);
    return anyMatches(patterns, joined);
}

bool isExcluded(const ExclusionPatterns& patterns, std::string_view directoryPath, std::string_view name) {
    if (patterns.patterns.empty()) {
        return false;
    }
    std::string& joined = joinedPath();
    joined.assign(directoryPath);
    // Adds the "/" only where it is missing: "/" and "etc" give "/etc", not "//etc", which a
    // pattern for the whole path would miss.
    if (joined.empty() || joined.back() != '/') {
        joined.push_back('/');
    }
    joined.append(name);
    return anyMatches(patterns, joined);
}
