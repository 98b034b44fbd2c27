// The outcome of an operation that can fail, as every subsystem reports it:
// success, or a failure with its kind and a text for the user.
#pragma once

#include <QString>

#include <utility>

namespace platform {

// The kind of a failure, for callers that act on it; the text says it.
enum class Failure {
  None,
  // Opening a document.
  Unreadable,          // missing, a folder, or no read access
  NotPublisher,        // not a Publisher document
  UnsupportedVersion,  // a Publisher version the engine cannot read
  Damaged,             // damaged, or the engine stopped on it
  TimeLimit,           // the engine ran past its time limit
  NoPages,             // read, but nothing to show
  // Any operation.
  LibraryMissing,  // an outside library or one of its operations is not there
  WorkFolder,      // no work folder could be made
  NoDocument,      // nothing is open
  Busy,            // another operation of the same kind is running
  Write,           // an output could not be written
  Other,
};

class [[nodiscard]] Result {
 public:
  Result() = default;  // success
  static Result success() { return {}; }
  static Result failure(Failure kind, QString text) { return Result(kind, std::move(text)); }

  bool ok() const { return kind_ == Failure::None; }
  explicit operator bool() const { return ok(); }
  Failure failure() const { return kind_; }
  // For the user; empty on success.
  const QString& text() const { return text_; }

 private:
  Result(Failure kind, QString text) : kind_(kind), text_(std::move(text)) {}
  Failure kind_ = Failure::None;
  QString text_;
};

}  // namespace platform
