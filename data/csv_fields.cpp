/*
 * Takes the lines of a separated text file apart and judges what their fields hold. A separator is
 * named by the user or detected from a line, splitFields then cuts the line with it, and the
 * number functions work on single fields. Quotes hide separators in detection and splitting alike.
 * Nothing is kept between calls, so the caller passes the separator and decimal mark along.
 */
#include "data/csv_fields.h"

#include <cctype>

#include "data/number_field.h"

namespace {

constexpr char Quote = '"';

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the thousands grouping mark at text[i] with decimal commas,
// 0 for none: ".", a blank, or a no-break space (U+00A0) or narrow no-break
// space (U+202F) in UTF-8, as spreadsheets write them.
std::size_t groupingLength(std::string_view text, std::size_t i) {
    // Needs i within the text, since front() has no meaning on an empty rest.
    const std::string_view rest = text.substr(i);
    if (rest.front() == '.' || rest.front() == ' ') {
        return 1;
    }
    if (rest.starts_with("\xC2\xA0")) {
        return 2;
    }
    if (rest.starts_with("\xE2\x80\xAF")) {
        return 3;
    }
    return 0;
}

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

// Only blanks and tabs go; a text of nothing else becomes empty.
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
    // A quote opens a quoted field only as the first character; later ones are plain text.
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
        // Trimmed before the rest is added, so with commas the field "a " b, its quotes included,
        // becomes ab.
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

FieldSeparator detectSeparator(std::string_view line, DecimalMark mark) {
    bool quoted = false;
    for (char c : line) {
        if (c == Quote) {
            // A doubled quote flips this twice and so leaves the state as it was.
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == ',' && mark == DecimalMark::Point) {
            return FieldSeparator::Comma;
        } else if (c == ';') {
            return FieldSeparator::Semicolon;
        } else if (c == '\t') {
            return FieldSeparator::Tab;
        }
    }
    // Blanks group the thousands of decimal commas, so they cannot separate.
    return mark == DecimalMark::Comma ? FieldSeparator::Semicolon : FieldSeparator::Blanks;
}

bool mixesTabsAndBlanks(std::string_view line) {
    bool quoted = false;
    bool fieldBefore = false;  // a field stands before the run of blanks met
    bool tabsBetween = false;
    bool blanksBetween = false;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (!quoted && isBlank(c)) {
            bool tab = false;
            // Takes the run as a whole: one tab in it makes it a tab run, whatever blanks stand
            // beside it.
            for (; i < line.size() && isBlank(line[i]); ++i) {
                tab = tab || line[i] == '\t';
            }
            // A run at either end of the line stands between no fields and does not count. "1\t2
            // 3" sets both flags.
            if (fieldBefore && i < line.size()) {
                (tab ? tabsBetween : blanksBetween) = true;
            }
            continue;
        }
        if (c == Quote) {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == ';')) {
            return false;
        }
        fieldBefore = true;
        ++i;
    }
    if (!tabsBetween || !blanksBetween) {
        return false;
    }
    // Words with blanks in them (a header's "Temp A") are no sign of it.
    std::vector<std::string> fields;
    splitFields(line, FieldSeparator::Blanks, fields);
    for (const std::string& field : fields) {
        if (isNameField(field)) {
            return false;
        }
    }
    return true;
}

bool isBlankLine(std::string_view line) {
    for (char c : line) {
        // The cast keeps the bytes of UTF-8 text above 32; as a signed char they would be negative
        // and pass for blanks.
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
            // Skipping the run first means that readField starts on a character that is no blank,
            // so each round moves on and trailing blanks add no field.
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
        // Stops at a tab that separates, or "1\t\t3" would lose its empty second field.
        while (i < line.size() && isBlank(line[i]) && !endsField(line[i], separator)) {
            ++i;
        }
        i = readField(line, i, separator, field);
        fields.push_back(field);
        // Tested after the field is stored: "1," comes round once more at the end of the line and
        // adds an empty field. An empty line gives one empty field.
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

// Rewrites the text for the point syntax: "1.234,5" becomes "1234.5". The size of a group is not
// checked, so "1.5" becomes "15".
bool parseDecimalCommaNumber(std::string_view text, double& value) {
    std::string pointed;
    pointed.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',') {
            pointed.push_back('.');
        } else if (const std::size_t grouping = groupingLength(text, i); grouping != 0) {
            // Only between two digits: ".5" or "1." is no number here.
            if (i == 0 || !isDigit(text[i - 1]) || i + grouping >= text.size() || !isDigit(text[i + grouping])) {
                return false;
            }
            // The loop's own step passes the mark's last byte, so a three-byte space adds two
            // here.
            i += grouping - 1;
        } else {
            pointed.push_back(text[i]);
        }
    }
    return parseNumberField(pointed, value);
}

bool hasCommaBetweenDigits(std::string_view text) {
    // The bounds leave a neighbour on both sides and skip texts shorter than three characters.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == ',' && isDigit(text[i - 1]) && isDigit(text[i + 1])) {
            return true;
        }
    }
    return false;
}

bool isMissingValueWord(std::string_view field) {
    constexpr std::string_view words[] = {"nan", "na", "n/a", "null", "-", "inf", "-inf"};
    // Longer fields are turned away before the copy is made, so a longer word in the list needs
    // this raised too.
    constexpr std::size_t LongestWord = 4;
    if (field.size() > LongestWord) {
        return false;
    }
    std::string lower(field);
    for (char& c : lower) {
        // tolower is undefined for negative values other than EOF, hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (std::string_view word : words) {
        if (lower == word) {
            return true;
        }
    }
    return false;
}

// The number test sees the field without "$" and "%", the word test sees it whole. An empty field
// is no name.
bool isNameField(std::string_view field, DecimalMark mark) {
    double value = 0.0;
    return !field.empty() && !parseFieldNumber(numberText(field), mark, value) && !isMissingValueWord(field);
}
