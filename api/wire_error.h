#pragma once

#include <QString>
#include <stdexcept>

// A reply or request that does not fit the wire rules. `Type`: a JSON value of the wrong kind (or
// an answer that is not an object); `Format`: an int64 text that is not a decimal whole number;
// `InvalidArgument`: an enumeration wire string that is not known, or a path parameter that
// cannot address one segment.
class WireError : public std::runtime_error {
 public:
  enum class Kind { Type, Format, InvalidArgument };

  WireError(Kind kind, const QString& message)
      : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

  Kind kind() const { return kind_; }
  QString message() const { return message_; }

 private:
  Kind kind_;
  QString message_;
};
