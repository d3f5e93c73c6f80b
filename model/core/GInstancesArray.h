#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qz {

// The items placed on a screen: slots numbered from 1, each a What (a
// resource's jUID, "TEXT" or "SHEP") and a How string. A removed item leaves a
// blank slot so that the numbers of the others stay valid while the screen is
// edited; blank slots are dropped when the screen is written. Higher slots are
// drawn in front of lower ones.
class GInstancesArray {
public:
  GInstancesArray();
  ~GInstancesArray();
  GInstancesArray(const GInstancesArray&) = delete;
  GInstancesArray& operator=(const GInstancesArray&) = delete;

  // Appends a slot; its number, or 0 when no more slots can be numbered.
  std::int16_t add(std::string what, std::string how);
  // Moves slot i to a new last slot (to the front of the drawing) and blanks
  // slot i; the new number, or 0 for a slot that does not exist.
  std::int16_t promote(int i);
  // Blanks slot `index` (nothing for a slot that does not exist), or every
  // slot whose What is `what`. Leaves the change flag alone.
  void remove(int index);
  void remove(const std::string& what);

  // The highest slot number, blank slots included.
  std::int16_t count() const { return std::int16_t(slots_.size()); }
  bool changed() const { return changed_; }
  void setChanged(bool changed) { changed_ = changed; }

  // A copy with the same slot numbers (blank slots too) and its change flag set.
  std::unique_ptr<GInstancesArray> clone() const;
  // The distinct Whats that are exactly 32 characters long, in slot order.
  std::vector<std::string> resjUIDS() const;

  // Empty for a slot that does not exist.
  const std::string& what(int i) const;
  const std::string& how(int i) const;
  bool isBlank(int i) const { return what(i).empty(); }
  // Nothing when equal to the slot's How; twelve characters replace only the
  // placement and keep the setting lines; anything else replaces the whole How.
  void setHow(int i, const std::string& how);

private:
  struct Slot {
    std::string what;
    std::string how;
  };
  bool valid(int i) const { return i >= 1 && i <= int(slots_.size()); }

  std::vector<Slot> slots_; // slot n at index n - 1
  bool changed_ = false;
};

} // namespace qz
