#pragma once
// The files of overlap_solver: the bounds of its puzzle and snapshot files,
// and the settings file, one byte, "1" while the same-name switch is on,
// which lies beside the WorkFolder, named after it.
#include <string>

#include "framework/files.h"
#include "overlap/solver.h"

namespace overlap {

inline constexpr const char* kWorkFolder = "重複数独";

// The largest file of each kind: a free layout, and a snapshot of one with a
// full stack. The loader reads no more than these.
inline constexpr size_t kFieldLines = kField * (kField + 2);
inline constexpr size_t kFreeLines = kFreeStarts * (kFreeStarts + 2);
inline constexpr size_t kMaxPuzzleBytes = 7 + kFieldLines + kFreeLines;
inline constexpr size_t kMaxSnapshotBytes =
    8 + kBreakSlots * (kFieldLines + 2) + 10 * kStackCapacity + 2 + 4 * 10 + kFreeLines;

// "<root>/重複数独juhuku.ini".
std::string SettingsPath(const fw::WorkFolder& folder);
// The switch as the file keeps it; on when there is no file.
bool ReadSettings(const fw::WorkFolder& folder);
// Writes the switch (creating the root and the WorkFolder first); nothing
// with the folder's no_save. Throws fw::FileError.
void WriteSettings(const fw::WorkFolder& folder, bool same_name_avoid);

}  // namespace overlap
