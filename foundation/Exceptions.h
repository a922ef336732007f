#pragma once
// One small hierarchy for every error the system raises; each carries its message text
// exactly as players and content authors see it.

#include <stdexcept>
#include <string>

// The system's general exception.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// Errors of the hash list and the keyed collections built on it.
class EElHashListError : public Exception {
 public:
  using Exception::Exception;
};

// Errors of the XML readers and writers. A syntax error of XML text knows where it stands
// (line and column from 1, the column in characters); other errors have 0 there.
class EXmlError : public Exception {
 public:
  using Exception::Exception;
  EXmlError(const std::string& message, int line, int column)
      : Exception(message), line_(line), column_(column) {}
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  int line_ = 0;
  int column_ = 0;
};

// An error's message as an author reads it: a syntax error of XML text with its place
// ("line 3, column 7: \">\" expected"), any other as it is.
inline std::string ErrorText(const std::exception& error) {
  const auto* xml = dynamic_cast<const EXmlError*>(&error);
  if (!xml || xml->Line() <= 0) return error.what();
  return "line " + std::to_string(xml->Line()) + ", column " + std::to_string(xml->Column()) +
         ": " + error.what();
}

// Errors of the expression parser.
class EParserException : public Exception {
 public:
  using Exception::Exception;
};
