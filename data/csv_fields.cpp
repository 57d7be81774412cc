#include "data/csv_fields.h"

#include "data/number_field.h"

namespace {

constexpr char Quote = '"';

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char separatorCharacter(FieldSeparator separator) {
    switch (separator) {
    case FieldSeparator::Comma:
        return ',';
    case FieldSeparator::Semicolon:
        return ';';
    case FieldSeparator::Tab:
        return '\t';
    case FieldSeparator::Blanks:
        break;
    }
    return ' ';
}

bool endsField(char c, FieldSeparator separator) {
    return separator == FieldSeparator::Blanks ? isBlank(c) : c == separatorCharacter(separator);
}

std::string_view trimmed(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) {
        ++first;
    }
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// Reads one field from line[i], past the blanks in front of it, up to its
// separator or the end of the line; returns the index of that separator or
// the end.
std::size_t readField(std::string_view line, std::size_t i, FieldSeparator separator, std::string& field) {
    field.clear();
    if (i < line.size() && line[i] == Quote) {
        ++i;
        for (; i < line.size(); ++i) {
            if (line[i] != Quote) {
                field.push_back(line[i]);
            } else if (i + 1 < line.size() && line[i + 1] == Quote) {
                field.push_back(Quote);
                ++i;
            } else {
                ++i;
                break;
            }
        }
        field = std::string(trimmed(field));
    }
    std::size_t start = i;
    while (i < line.size() && !endsField(line[i], separator)) {
        ++i;
    }
    field += trimmed(line.substr(start, i - start));
    return i;
}

}  // namespace

std::optional<FieldSeparator> separatorNamed(std::string_view name) {
    if (name == ",") {
        return FieldSeparator::Comma;
    }
    if (name == ";") {
        return FieldSeparator::Semicolon;
    }
    if (name == "tab") {
        return FieldSeparator::Tab;
    }
    if (name == "blank") {
        return FieldSeparator::Blanks;
    }
    return std::nullopt;
}

FieldSeparator detectSeparator(std::string_view line) {
    bool quoted = false;
    for (char c : line) {
        if (c == Quote) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == ',') {
            return FieldSeparator::Comma;
        } else if (c == ';') {
            return FieldSeparator::Semicolon;
        } else if (c == '\t') {
            return FieldSeparator::Tab;
        }
    }
    return FieldSeparator::Blanks;
}

bool isBlankLine(std::string_view line) {
    for (char c : line) {
        if (static_cast<unsigned char>(c) > ' ') {
            return false;
        }
    }
    return true;
}

bool isCommentLine(std::string_view line) {
    std::string_view rest = trimmed(line);
    return !rest.empty() && rest.front() == '#';
}

void splitFields(std::string_view line, FieldSeparator separator, std::vector<std::string>& fields) {
    fields.clear();
    std::string field;
    std::size_t i = 0;
    if (separator == FieldSeparator::Blanks) {
        for (;;) {
            while (i < line.size() && isBlank(line[i])) {
                ++i;
            }
            if (i == line.size()) {
                return;
            }
            i = readField(line, i, separator, field);
            fields.push_back(field);
        }
    }
    for (;;) {
        while (i < line.size() && isBlank(line[i]) && !endsField(line[i], separator)) {
            ++i;
        }
        i = readField(line, i, separator, field);
        fields.push_back(field);
        if (i == line.size()) {
            return;
        }
        ++i;  // the separator
    }
}

std::string numberText(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (char c : field) {
        if (c != '$' && c != '%') {
            text.push_back(c);
        }
    }
    return text;
}

bool isNameField(std::string_view field) {
    double value = 0.0;
    return !field.empty() && !parseNumberField(numberText(field), value);
}
