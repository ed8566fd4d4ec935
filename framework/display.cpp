/*
 * Keeps MemoryControls' texts and check states in vectors indexed by control id, grown on each
 * set, so any non-negative id works and an id never set reads as empty text or unchecked.
 */
#include "framework/display.h"

namespace fw {

void MemoryControls::SetText(int id, const std::string& text) {
  if (id < 0) return;
  if (static_cast<size_t>(id) >= texts_.size()) texts_.resize(id + 1);
  texts_[id] = text;
}

std::string MemoryControls::Text(int id) const {
  return id >= 0 && static_cast<size_t>(id) < texts_.size() ? texts_[id] : std::string();
}

bool MemoryControls::Checked(int id) const {
  return id >= 0 && static_cast<size_t>(id) < checks_.size() && checks_[id];
}

void MemoryControls::SetChecked(int id, bool on) {
  if (id < 0) return;
  if (static_cast<size_t>(id) >= checks_.size()) checks_.resize(id + 1);
  checks_[id] = on;
}

}  // namespace fw
