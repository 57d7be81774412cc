/*
 * Parses times with small scanners that share one convention: a text, a position `at` that moves
 * past what was taken, and false when the text does not fit. The digit helpers feed parseClock,
 * parseZone and parseIsoDay, which the ISO functions combine, while parseEpochSeconds reads plain
 * counts of seconds. compileTimePattern turns a pattern into a list of items once, and
 * parsePatternTime walks that list over each text. The functions that fill a ParsedTime for
 * callers reset it first, so after a false return it can hold the fields read before the failure.
 */
#include "data/time_field.h"

#include <cmath>

#include "data/number_field.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Exactly n digits at text[at]; at moves past them.
bool fixedDigits(std::string_view text, std::size_t& at, int n, int& value) {
    // Tested before a digit is read, so the loop cannot index past the text. On failure at stays
    // where it was, though value may hold part of a number.
    if (text.size() < at + static_cast<std::size_t>(n)) {
        return false;
    }
    value = 0;
    for (int i = 0; i < n; ++i) {
        const char c = text[at + static_cast<std::size_t>(i)];
        if (!isDigit(c)) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    at += static_cast<std::size_t>(n);
    return true;
}

// 1 to most digits at text[at].
bool someDigits(std::string_view text, std::size_t& at, int most, std::int64_t& value) {
    value = 0;
    int count = 0;
    // Stopping at most digits lets fields stand side by side: with %H%M the text 1230 gives 12,
    // then 30. The callers ask for 18 digits at most, which a 64-bit value holds without overflow.
    while (at < text.size() && count < most && isDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++count;
    }
    return count > 0;
}

// The digits of a fraction at text[at], as many as there are.
bool fractionDigits(std::string_view text, std::size_t& at, double& fraction) {
    std::int64_t digits = 0;
    double scale = 1.0;
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) {
        // Digits past the eighteenth are below any double's reach.
        if (at - start < 18) {
            digits = digits * 10 + (text[at] - '0');
            scale *= 10.0;
        }
        ++at;
    }
    // The digits were gathered as one integer, so there is a single division: .25 gives 25 / 100.
    fraction = static_cast<double>(digits) / scale;
    // A point or comma with no digit after it therefore fails in parseClock, as in "12:00:00.".
    return at > start;
}

bool validDate(const CivilTime& t) {
    // The month is tested first, so daysInMonth is asked only about months 1 to 12.
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= daysInMonth(t.year, t.month);
}

// A second of 60 passes at any minute, not just the last of a day. The parsers fill these fields
// from digits without a sign, so upper bounds are enough.
bool validClock(const CivilTime& t) { return t.hour <= 23 && t.minute <= 59 && t.second <= 60; }

// Z, z or an offset of hours and minutes: +02:00, +0200, +02.
bool parseZone(std::string_view text, std::size_t& at, ParsedTime& time) {
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
        time.hasOffset = true;
        time.offsetSeconds = 0;
        return true;
    }
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) {
        return false;
    }
    const bool west = text[at] == '-';
    ++at;
    int hours = 0;
    int minutes = 0;
    if (!fixedDigits(text, at, 2, hours)) {
        return false;
    }
    // After a colon the minutes must follow. Without one, whatever is left must start with two
    // digits, so the short form +02 is taken only at the end of the text.
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!fixedDigits(text, at, 2, minutes)) {
            return false;
        }
    } else if (at < text.size() && !fixedDigits(text, at, 2, minutes)) {
        return false;
    }
    if (hours > 23 || minutes > 59) {
        return false;
    }
    time.hasOffset = true;
    // -05:30 gives -(5 * 3600 + 30 * 60) = -19800. Civil seconds less this value are UTC.
    time.offsetSeconds = (west ? -1 : 1) * (hours * 3600 + minutes * 60);
    return true;
}

// HH:MM, HH:MM:SS or HH:MM:SS.fff at text[at], then, when allowed, a zone;
// the whole rest of the text.
bool parseClock(std::string_view text, std::size_t at, bool zoneAllowed, ParsedTime& time) {
    CivilTime& t = time.civil;
    // The tests run left to right, so ++at steps over the colon only once it is known to be there.
    if (!fixedDigits(text, at, 2, t.hour) || at >= text.size() || text[at] != ':' ||
        !fixedDigits(text, ++at, 2, t.minute)) {
        return false;
    }
    if (at < text.size() && text[at] == ':') {
        if (!fixedDigits(text, ++at, 2, t.second)) {
            return false;
        }
        if (at < text.size() && (text[at] == '.' || text[at] == ',') && !fractionDigits(text, ++at, time.fraction)) {
            return false;
        }
    }
    // Whatever is left must be a zone; where none is allowed, leftover text fails at once.
    if (at < text.size() && (!zoneAllowed || !parseZone(text, at, time))) {
        return false;
    }
    return at == text.size() && validClock(t);
}

// YYYY-MM-DD or YYYY-MM at the start; at moves past it.
bool parseIsoDay(std::string_view text, std::size_t& at, CivilTime& t) {
    int year = 0;
    at = 0;
    if (!fixedDigits(text, at, 4, year) || at >= text.size() || text[at] != '-' ||
        !fixedDigits(text, ++at, 2, t.month)) {
        return false;
    }
    t.year = year;
    // A month alone keeps this first day and leaves at at 7. A full date leaves it at 10, which
    // parseIsoTime tests before it takes a time of day.
    t.day = 1;
    if (at < text.size() && text[at] == '-' && !fixedDigits(text, ++at, 2, t.day)) {
        return false;
    }
    return validDate(t);
}

}  // namespace

bool parseIsoTime(std::string_view text, ParsedTime& time) {
    time = ParsedTime{};
    // A colon at index 2 tells a time of day from a date, which has a digit of its year there. The
    // size test comes first, so text[2] exists.
    if (text.size() >= 5 && text[2] == ':') {
        time.form = TimeForm::TimeOfDay;
        // A time without a day takes no zone here, so 12:00Z fails; isIsoTimeOfDay accepts it, as
        // the second field after a date.
        return parseClock(text, 0, false, time);
    }
    std::size_t at = 0;
    if (!parseIsoDay(text, at, time.civil)) {
        return false;
    }
    if (at == text.size()) {
        time.form = TimeForm::Date;
        return true;
    }
    // A month alone (2024-05) takes no time of day.
    if (at != 10 || (text[at] != 'T' && text[at] != 't' && text[at] != ' ')) {
        return false;
    }
    time.form = TimeForm::DateTime;
    return parseClock(text, at + 1, true, time);
}

bool isIsoDate(std::string_view text) {
    CivilTime t;
    std::size_t at = 0;
    // The length of ten shuts out a month alone, which parseIsoDay would take.
    return text.size() == 10 && parseIsoDay(text, at, t) && at == text.size();
}

bool isIsoTimeOfDay(std::string_view text) {
    ParsedTime time;
    return text.size() >= 5 && text[2] == ':' && parseClock(text, 0, true, time);
}

bool parseEpochSeconds(std::string_view text, ParsedTime& time) {
    time = ParsedTime{};
    time.form = TimeForm::Instant;
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        ++at;
    }
    std::int64_t whole = 0;
    double fraction = 0.0;
    std::size_t end = at;
    // Up to 18 digits are read as an integer, so the seconds stay exact and the fraction keeps its
    // own precision; one double for both would round 1714564800.123456789. An exponent or a
    // nineteenth digit makes plain false and leads to the number syntax below.
    bool plain = someDigits(text, end, 18, whole) && (end == text.size() || text[end] == '.');
    if (plain && end < text.size()) {
        ++end;
        // Nothing after the point is accepted: "12." is 12 seconds with a fraction of 0.
        if (end < text.size() && !fractionDigits(text, end, fraction)) {
            plain = false;
        }
    }
    if (plain && end == text.size()) {
        // -1.25 is the second -2 and three quarters.
        if (negative) {
            whole = -whole;
            if (fraction > 0.0) {
                whole -= 1;
                fraction = 1.0 - fraction;
            }
        }
        time.seconds = whole;
        time.fraction = fraction >= 1.0 ? 0.0 : fraction;
        return true;
    }
    // An exponent, or more digits: the number syntax, within the seconds
    // a 64-bit count holds with room to spare.
    double value = 0.0;
    // Written as a negated "less than" so that NaN, which fails every such comparison, is refused
    // too. The bound also keeps the conversion to a 64-bit integer defined.
    if (!parseNumberField(text, value) || !(std::fabs(value) < 9.0e15)) {
        return false;
    }
    // Rounding down, not toward zero, keeps the fraction from going negative: -2.5e0 gives -3 and
    // 0.5.
    const double floored = std::floor(value);
    time.seconds = static_cast<std::int64_t>(floored);
    time.fraction = value - floored;
    return true;
}

namespace {

// All lower case, because startsWithWord lowers only the letters of the text. The index is the
// month less one.
constexpr std::string_view monthNames[12] = {"january", "february", "march",     "april",   "may",      "june",
                                              "july",    "august",   "september", "october", "november", "december"};
constexpr std::string_view weekdayNames[7] = {"monday", "tuesday", "wednesday", "thursday",
                                               "friday", "saturday", "sunday"};

// Changes only A to Z, so other bytes come back as they are, whatever the locale.
char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithWord(std::string_view text, std::size_t at, std::string_view word) {
    // at must not lie past the end: the subtraction is unsigned and would wrap to a huge length.
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lowerCase(text[at + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// A name of the list, whole or its first three letters, in any case; the
// index found, or -1.
int matchName(std::string_view text, std::size_t& at, const std::string_view* names, int count) {
    // Whole names go first so that at moves past all of "March". The three-letter pass alone would
    // leave "ch" behind for the next item to fail on.
    for (int i = 0; i < count; ++i) {
        if (startsWithWord(text, at, names[i])) {
            at += names[i].size();
            return i;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (startsWithWord(text, at, names[i].substr(0, 3))) {
            at += 3;
            return i;
        }
    }
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

void addLiteral(TimePattern& pattern, char c) {
    // Neighbouring characters join one literal item, a "%%" among them included; a new item starts
    // only after a conversion or white space.
    if (pattern.items.empty() || pattern.items.back().conversion != 0) {
        pattern.items.push_back({});
    }
    pattern.items.back().text.push_back(c);
}

void addBlank(TimePattern& pattern) {
    // Blanks, tabs, %n and %t in a row make a single item, so blankRuns counts such a run once.
    if (pattern.items.empty() || pattern.items.back().conversion != ' ') {
        pattern.items.push_back({' ', {}});
    }
}

}  // namespace

bool compileTimePattern(std::string_view text, TimePattern& pattern, std::string& error) {
    pattern = TimePattern{};
    // These record which kinds of conversion were seen. The form is chosen from them after the
    // loop, so the order of the conversions does not matter.
    bool year = false;
    bool day = false;
    bool clock = false;
    bool epoch = false;
    const std::string quoted = "--x-time: \"" + std::string(text.substr(0, 60)) + "\": ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isBlank(c)) {
            addBlank(pattern);
            continue;
        }
        if (c != '%') {
            addLiteral(pattern, c);
            continue;
        }
        if (++i == text.size()) {
            error = quoted + "a \"%\" at the end (\"%%\" is the character)";
            return false;
        }
        const std::string_view expansion = text[i] == 'F' ? "%Y-%m-%d"
                                           : text[i] == 'T' ? "%H:%M:%S"
                                           : text[i] == 'R' ? "%H:%M"
                                           : text[i] == 'D' ? "%m/%d/%y"
                                                            : "";
        if (!expansion.empty()) {
            TimePattern part;
            std::string ignored;
            // The recursion goes one level deep, since no expansion holds another shorthand. The
            // error is dropped because each of these fixed patterns compiles.
            compileTimePattern(expansion, part, ignored);
            pattern.items.insert(pattern.items.end(), part.items.begin(), part.items.end());
            // Only the items were copied from part, so the flags must be set here to match what
            // each expansion holds. A new shorthand needs its flags here as well.
            year = year || text[i] == 'F' || text[i] == 'D';
            day = day || text[i] == 'F' || text[i] == 'D';
            clock = clock || text[i] == 'T' || text[i] == 'R';
            continue;
        }
        switch (text[i]) {
        case '%':
            addLiteral(pattern, '%');
            continue;
        case 'n':
        case 't':
            addBlank(pattern);
            continue;
        case 'Y':
        case 'y':
            year = true;
            break;
        case 'm':
        case 'd':
        case 'e':
        case 'b':
        case 'h':
        case 'B':
        case 'j':
            day = true;
            break;
        case 'H':
        case 'I':
        case 'M':
        case 'S':
            clock = true;
            break;
        // These are valid but give no date or time by themselves, so a pattern of nothing else is
        // refused below.
        case 'f':
        case 'p':
        case 'a':
        case 'A':
        case 'z':
            break;
        case 's':
            epoch = true;
            break;
        default:
            error = quoted + "unknown conversion %" + std::string(1, text[i]);
            return false;
        }
        pattern.items.push_back({text[i], {}});
    }
    // %s outranks the calendar conversions: with it the form is Instant, whatever else the pattern
    // reads, and a month without a year is no error.
    if (epoch) {
        pattern.form = TimeForm::Instant;
    } else if (day && !year) {
        error = quoted + "a month or day without a year (%Y or %y)";
        return false;
    } else if (year) {
        pattern.form = clock ? TimeForm::DateTime : TimeForm::Date;
    } else if (clock) {
        pattern.form = TimeForm::TimeOfDay;
    } else {
        error = quoted + "no date or time in it (such as %Y-%m-%d %H:%M)";
        return false;
    }
    // White space at either end is left out, as it splits no field. "%d %b %Y" has five items with
    // blanks at 1 and 3, so blankRuns is 2 and XColumnReader::fieldSpan asks for three fields.
    for (std::size_t i = 1; i + 1 < pattern.items.size(); ++i) {
        pattern.blankRuns += pattern.items[i].conversion == ' ' ? 1 : 0;
    }
    return true;
}

bool parsePatternTime(std::string_view text, const TimePattern& pattern, ParsedTime& time) {
    time = ParsedTime{};
    time.form = pattern.form;
    CivilTime& t = time.civil;
    std::size_t at = 0;
    std::int64_t number = 0;
    // These wait until the loop is over, because a pattern may put %p before %I, or %j before %Y.
    int dayOfYear = 0;
    int meridiem = -1;  // 0 AM, 1 PM
    bool twelveHour = false;
    bool negative = false;
    for (const TimePattern::Item& item : pattern.items) {
        switch (item.conversion) {
        case 0:
            // at never passes the end, so substr cannot throw. It clips a text that is too short,
            // which then compares unequal.
            if (text.substr(at, item.text.size()) != item.text) {
                return false;
            }
            at += item.text.size();
            continue;
        case ' ':
            while (at < text.size() && isBlank(text[at])) {
                ++at;
            }
            continue;
        case 'Y':
            // Four digits at most, so %Y%m%d splits 20240501 into 2024, 05 and 01; fewer digits
            // are accepted too.
            if (!someDigits(text, at, 4, t.year)) return false;
            continue;
        case 'y':
            if (!someDigits(text, at, 2, number)) return false;
            t.year = number < 69 ? 2000 + number : 1900 + number;
            continue;
        case 'e':
            // Skips the one blank that pads a single-digit day to two places, as in " 5", then
            // reads it as %d does.
            if (at < text.size() && text[at] == ' ') ++at;
            [[fallthrough]];
        case 'd':
            if (!someDigits(text, at, 2, number)) return false;
            t.day = static_cast<int>(number);
            continue;
        case 'm':
            if (!someDigits(text, at, 2, number)) return false;
            t.month = static_cast<int>(number);
            continue;
        case 'b':
        case 'h':
        case 'B': {
            const int month = matchName(text, at, monthNames, 12);
            if (month < 0) return false;
            t.month = month + 1;
            continue;
        }
        case 'a':
        case 'A':
            if (matchName(text, at, weekdayNames, 7) < 0) return false;
            continue;
        case 'j':
            if (!someDigits(text, at, 3, number)) return false;
            dayOfYear = static_cast<int>(number);
            continue;
        case 'H':
        case 'I':
            if (!someDigits(text, at, 2, number)) return false;
            t.hour = static_cast<int>(number);
            twelveHour = twelveHour || item.conversion == 'I';
            continue;
        case 'M':
            if (!someDigits(text, at, 2, number)) return false;
            t.minute = static_cast<int>(number);
            continue;
        case 'S':
            if (!someDigits(text, at, 2, number)) return false;
            t.second = static_cast<int>(number);
            continue;
        case 'f':
            if (!fractionDigits(text, at, time.fraction)) return false;
            continue;
        case 'p':
            if (startsWithWord(text, at, "am") || startsWithWord(text, at, "pm")) {
                // Both words have two letters and differ in the first, so that one settles it in
                // either case.
                meridiem = lowerCase(text[at]) == 'p' ? 1 : 0;
                at += 2;
                continue;
            }
            return false;
        case 'z':
            if (!parseZone(text, at, time)) return false;
            continue;
        case 's':
            // someDigits takes no sign, so it is noted here and applied to the number afterwards.
            negative = at < text.size() && text[at] == '-';
            if (negative || (at < text.size() && text[at] == '+')) ++at;
            if (!someDigits(text, at, 18, time.seconds)) return false;
            time.seconds = negative ? -time.seconds : time.seconds;
            continue;
        default:
            return false;
        }
    }
    if (at != text.size()) {
        return false;
    }
    // The seconds are complete in themselves, so calendar fields read beside %s are not checked.
    if (time.form == TimeForm::Instant) {
        return true;
    }
    if (twelveHour) {
        if (t.hour < 1 || t.hour > 12) return false;
        // Hour 12 counts as 0 before the half day is added: 12 AM gives 0, 12 PM gives 12 and 3 PM
        // gives 15. Without %p the hour stays as read, and %p beside %H alone changes nothing.
        if (meridiem >= 0) t.hour = t.hour % 12 + (meridiem == 1 ? 12 : 0);
    }
    if (dayOfYear != 0) {
        if (dayOfYear > (isLeapYear(t.year) ? 366 : 365)) return false;
        std::int64_t year = 0;
        // Counts on from 1 January and replaces any month and day read: day 60 of 2024 is 59 days
        // later, 29 February. The range check above keeps the result in the same year, so the year
        // given back is not needed.
        civilFromDays(daysFromCivil(t.year, 1, 1) + dayOfYear - 1, year, t.month, t.day);
    }
    // Such a pattern gives no day, and validDate below needs one.
    if (time.form == TimeForm::TimeOfDay) {
        t.year = 1970;
        t.month = 1;
        t.day = 1;
    }
    return validDate(t) && validClock(t);
}
