/*
 * Keeps a screen's items in a vector whose index plus one is the slot number, blanking rather than
 * erasing removed slots so other numbers stay valid. add, promote, setHow and clone set the change
 * flag; remove leaves it alone.
 */
#include "model/core/GInstancesArray.h"

#include "model/core/Identifiers.h"
#include "shell/core/Debug.h"

#include <algorithm>

namespace qz {

namespace {
const std::string kEmpty;
}

GInstancesArray::GInstancesArray() { debugObj("GInstances", true); }
GInstancesArray::~GInstancesArray() { debugObj("GInstances", false); }

std::int16_t GInstancesArray::add(std::string what, std::string how) {
  // Capped so that every slot number fits the int16 that add returns.
  if (slots_.size() >= 32767)
    return 0;
  slots_.push_back(Slot{std::move(what), std::move(how)});
  changed_ = true;
  return count();
}

std::int16_t GInstancesArray::promote(int i) {
  if (!valid(i))
    return 0;
  // Copied before add, because push_back may reallocate slots_ and invalidate a reference into it.
  Slot copy = slots_[std::size_t(i - 1)];
  const std::int16_t added = add(std::move(copy.what), std::move(copy.how));
  if (added == 0)
    return 0;
  // Blanking the old slot after the add keeps every other slot number unchanged.
  remove(i);
  changed_ = true;
  return added;
}

void GInstancesArray::remove(int index) {
  if (valid(index))
    slots_[std::size_t(index - 1)] = Slot{};
}

void GInstancesArray::remove(const std::string& what) {
  for (auto& slot : slots_) {
    if (slot.what == what)
      slot = Slot{};
  }
}

std::unique_ptr<GInstancesArray> GInstancesArray::clone() const {
  auto copy = std::make_unique<GInstancesArray>();
  for (const auto& slot : slots_) {
    // A copy that cannot take every slot is discarded, so a returned copy always has the
    // original's numbering.
    if (copy->add(slot.what, slot.how) == 0)
      return nullptr;
  }
  copy->changed_ = true;
  return copy;
}

std::vector<std::string> GInstancesArray::resjUIDS() const {
  std::vector<std::string> ids;
  for (const auto& slot : slots_) {
    // A What seen before is skipped, so each appears once, at its first slot.
    if (slot.what.size() == kJuidLength &&
        std::find(ids.begin(), ids.end(), slot.what) == ids.end())
      ids.push_back(slot.what);
  }
  return ids;
}

const std::string& GInstancesArray::what(int i) const {
  return valid(i) ? slots_[std::size_t(i - 1)].what : kEmpty;
}

const std::string& GInstancesArray::how(int i) const {
  return valid(i) ? slots_[std::size_t(i - 1)].how : kEmpty;
}

void GInstancesArray::setHow(int i, const std::string& how) {
  if (!valid(i))
    return;
  std::string& current = slots_[std::size_t(i - 1)].how;
  if (current == how)
    return;
  // A twelve-character placement keeps the setting lines: How "001002003004\rX~1" given
  // "005006007008" becomes "005006007008\rX~1".
  if (how.size() == 12)
    current = how + (current.size() > 12 ? current.substr(12) : std::string());
  else
    current = how;
  changed_ = true;
}

} // namespace qz
