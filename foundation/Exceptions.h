#pragma once
// One small hierarchy for every error the system raises; each carries its message text
// exactly as players and content authors see it.

#include <stdexcept>
#include <string>
#include <utility>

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
  EXmlError(const std::string& message, int line, int column, std::string unclosed = {})
      : Exception(message), line_(line), column_(column), unclosed_(std::move(unclosed)) {}
  int Line() const { return line_; }
  int Column() const { return column_; }
  // For an end tag the reader did not find: the element left open and where it opened
  // ("<b> opened at line 2, column 3"), which an author needs as much as the place where the
  // reader noticed; '' otherwise.
  const std::string& Unclosed() const { return unclosed_; }

 private:
  int line_ = 0;
  int column_ = 0;
  std::string unclosed_;
};

// An error's message as an author reads it: a syntax error of XML text with its place
// ("line 3, column 7: \">\" expected"), any other as it is.
inline std::string ErrorText(const std::exception& error) {
  const auto* xml = dynamic_cast<const EXmlError*>(&error);
  if (!xml || xml->Line() <= 0) return error.what();
  std::string text = "line " + std::to_string(xml->Line()) + ", column " +
                     std::to_string(xml->Column()) + ": " + error.what();
  if (!xml->Unclosed().empty()) text += "; " + xml->Unclosed() + " is not closed";
  return text;
}

// Errors of the expression parser.
class EParserException : public Exception {
 public:
  using Exception::Exception;
};
