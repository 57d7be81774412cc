/*
 * Reads the x column field by field into an XValues, as positions or as labels. The first field
 * that can be read settles what the column holds, unless the options already name a time format,
 * and later fields must fit that choice. Times are stored as seconds from the first one, the
 * origin, which splitTimePosition adds back. The second constructor copies the decisions of
 * another reader, so that both produce positions on the same scale.
 */
#include "data/x_column.h"

#include <cmath>

#include "data/calendar.h"

namespace {

// Date and DateTime mix in one file, a time of day or Unix seconds only
// with their own kind.
bool sameClass(TimeForm a, TimeForm b) {
    const auto calendar = [](TimeForm f) { return f == TimeForm::Date || f == TimeForm::DateTime; };
    return a == b || (calendar(a) && calendar(b));
}

}  // namespace

void splitTimePosition(const XValues& x, double position, std::int64_t& seconds, double& fraction) {
    // Rounding down keeps the fraction from going negative before the origin: -0.25 gives origin -
    // 1 and 0.75.
    const double whole = std::floor(position);
    seconds = x.origin + static_cast<std::int64_t>(whole);
    fraction = position - whole;
}

XColumnReader::XColumnReader(const XColumnOptions& options, XValues& x, DecimalMark mark)
    : options_(options), x_(x), mark_(mark) {
    x_ = XValues{};
    x_.positions.push_back(0.0);  // index 0, unused
    if (options_.labelColumn != 0) {
        // An unused entry 0 here too, so that a point's label has the same index as its position.
        x_.labels.emplace_back();
    }
}

XColumnReader::XColumnReader(const XColumnReader& decided, XValues& x, double* positions)
    : options_(decided.options_),
      x_(x),
      mark_(decided.mark_),
      holds_(decided.holds_),
      span_(decided.span_),
      firstForm_(decided.firstForm_),
      local_(decided.local_),
      window_(positions) {
    x_ = XValues{};
    // When this is already Times, takeTime does not treat its next field as the column's first,
    // and so leaves the copied origin and zone alone.
    x_.kind = decided.x_.kind;
    x_.timeKind = decided.x_.timeKind;
    x_.zone = decided.x_.zone;
    x_.origin = decided.x_.origin;
}

int XColumnReader::fieldSpan(const std::vector<std::string_view>& fromX) {
    // Zero means not yet settled. The first row decides, and later rows get the same answer
    // whatever they hold.
    if (span_ != 0) {
        return span_;
    }
    span_ = 1;
    if (options_.timeText == TimeText::Pattern) {
        span_ += options_.pattern.blankRuns;
    } else if (options_.timeText == TimeText::Recognised && fromX.size() >= 2 && isIsoDate(fromX[0]) &&
               isIsoTimeOfDay(fromX[1])) {
        span_ = 2;
    }
    return span_;
}

bool XColumnReader::decide(std::string_view text) {
    if (options_.timeText != TimeText::Recognised) {
        // Nothing is guessed when a format is named; otherwise Unix seconds would be taken for
        // plain numbers.
        holds_ = Holds::Times;
        return true;
    }
    double value = 0.0;
    ParsedTime time;
    if (parseFieldNumber(numberText(text), mark_, value)) {
        holds_ = Holds::Numbers;
    } else if (parseIsoTime(text, time)) {
        holds_ = Holds::Times;
    } else if (options_.labelColumn == 0 && !text.empty()) {
        // Text that is no date: the points' labels, at equal steps.
        holds_ = Holds::Labels;
        x_.labels.emplace_back();
        // A name that came before the first field was stored as that of x; now it belongs to the
        // labels, where takeXName puts any later one.
        x_.labelName = std::move(x_.name);
        x_.name.clear();
    } else {
        // holds_ stays Undecided, so a later field can still settle the column.
        return false;
    }
    return true;
}

bool XColumnReader::takeTime(std::string_view text) {
    ParsedTime time;
    const bool read = options_.timeText == TimeText::Epoch     ? parseEpochSeconds(text, time)
                      : options_.timeText == TimeText::Pattern ? parsePatternTime(text, options_.pattern, time)
                                                               : parseIsoTime(text, time);
    // The kind becomes Times only with an accepted field, so a refused one leaves the origin, zone
    // and form unset for the next.
    const bool first = x_.kind != XKind::Times;
    if (!read || (!first && !sameClass(time.form, firstForm_))) {
        return false;
    }
    std::int64_t seconds = time.seconds;
    if (time.form == TimeForm::TimeOfDay) {
        // No day, so no zone: the time as it stands.
        seconds = time.civil.hour * 3600 + time.civil.minute * 60 + time.civil.second;
    } else if (time.form != TimeForm::Instant) {
        const std::int64_t civil = secondsFromCivil(time.civil);
        // 12:00+02:00 is 43200 - 7200 = 36000 seconds into the day, 10:00 UTC.
        seconds = time.hasOffset ? civil - time.offsetSeconds : local_.utcFromCivil(civil);
    }
    if (first) {
        x_.kind = XKind::Times;
        firstForm_ = time.form;
        x_.origin = seconds;
        x_.zone = time.form == TimeForm::TimeOfDay ? fixedOffsetZone(0)
                  : time.hasOffset                 ? fixedOffsetZone(time.offsetSeconds)
                                                   : TimeZone{};
        x_.timeKind = time.form == TimeForm::TimeOfDay ? TimeKind::TimesOfDay
                      : time.form == TimeForm::Date    ? TimeKind::Dates
                                                       : TimeKind::DateTimes;
    } else if (time.form != TimeForm::Date && x_.timeKind == TimeKind::Dates) {
        // One field with a time of day turns a column of dates into date-times, and later dates do
        // not turn it back.
        x_.timeKind = TimeKind::DateTimes;
    }
    // The difference is taken in integers first, so the double holds a smaller number and has more
    // precision left for the fraction.
    store(static_cast<double>(seconds - x_.origin) + time.fraction);
    return true;
}

bool XColumnReader::takeX(std::string_view text) {
    if (holds_ == Holds::Undecided && !decide(text)) {
        return false;
    }
    switch (holds_) {
    case Holds::Numbers: {
        double value = 0.0;
        if (!parseFieldNumber(numberText(text), mark_, value)) {
            return false;
        }
        x_.kind = XKind::Numbers;
        store(value);
        return true;
    }
    case Holds::Times:
        return takeTime(text);
    case Holds::Labels:
        x_.labels.emplace_back(text.substr(0, MaxLabelLength));
        return true;
    case Holds::Undecided:
        break;
    }
    return false;
}

void XColumnReader::takeLabel(std::string_view text) { x_.labels.emplace_back(text.substr(0, MaxLabelLength)); }

void XColumnReader::takeXName(std::string_view name) {
    (holds_ == Holds::Labels ? x_.labelName : x_.name) = name;
}

void XColumnReader::takeLabelName(std::string_view name) { x_.labelName = name; }
