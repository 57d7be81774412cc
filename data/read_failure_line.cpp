/*
 * Picks one line of text for a read failure by its kind, adding the line number or the limit where
 * the message has one; the kinds without a message give an empty string.
 */
#include "data/read_failure.h"

#include <string>

#include "data/data_sets.h"

std::string readFailureLine(const ReadFailure& failure) {
    switch (failure.kind) {
    case ReadFailureKind::None:
    case ReadFailureKind::Stopped:
    case ReadFailureKind::LineTooLong:  // no text of the format: a note says it
        break;
    case ReadFailureKind::ReadError:
        return "Error reading data file";
    case ReadFailureKind::BadNumber:
        return "Error in number, line " + std::to_string(failure.line);
    case ReadFailureKind::TooManySets:
        return "Too many sets (columns) of data.  Max = " + std::to_string(MaxSets) + ".";
    case ReadFailureKind::TooManyPoints:
        // A limit above zero is the one named; zero or less falls back to MaxPoints.
        return "Too many points (lines) of data.  Max = " + std::to_string(failure.limit > 0 ? failure.limit : MaxPoints) +
               ".";
    case ReadFailureKind::NoPoints:
        return "No points to plot";
    case ReadFailureKind::OutOfMemory:
        return "Not enough memory.";
    }
    return std::string();
}
