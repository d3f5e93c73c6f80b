#pragma once

#include "platform/core/Error.h"

#include <optional>
#include <utility>

namespace qz {

// What reading one record of a question file gave: read, or the failure that
// stopped it, with the number and text a log or a box can give.
class RecordRead {
public:
  static RecordRead read() { return RecordRead(); }
  static RecordRead failed(Error failure) {
    RecordRead result;
    result.failure_.emplace(std::move(failure));
    return result;
  }
  // Why a record whose kind refused it (a header or body not in the kind's
  // layout) was not read.
  static RecordRead refusedByItsKind() {
    return failed(corruptFile("Record not in its kind's layout"));
  }
  // Why a record reader stopped on whatever it threw.
  static RecordRead failedOn(const std::exception& failure) { return failed(errorOf(failure)); }
  // Why a record reader stopped on something that is no exception.
  static RecordRead failedUnexpectedly() {
    return failed(Error(err::invalidCall, errorDescription(err::invalidCall)));
  }

  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }
  // The failure; only when not ok().
  const Error& failure() const { return *failure_; }

private:
  RecordRead() = default;
  std::optional<Error> failure_;
};

} // namespace qz
