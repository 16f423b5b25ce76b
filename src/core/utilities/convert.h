#pragma once

#include <QString>
#include <chrono>
#include <stdexcept>

// A text that should have been a number and is not.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whole seconds written in decimal ("30") to a duration; an empty text is zero. Anything else
// throws FormatError.
std::chrono::seconds secondStringToDuration(const QString& text);
