#pragma once
// The settings file of overlap_solver: one byte, "1" while the same-name
// switch is on, which lies beside the WorkFolder, named after it.
#include <string>

#include "framework/files.h"
#include "overlap/solver.h"

namespace overlap {

inline constexpr const char* kWorkFolder = kOverlapShape.work_folder;

// "<root>/重複数独juhuku.ini".
std::string SettingsPath(const fw::WorkFolder& folder);
// The switch as the file keeps it; on when there is no file.
bool ReadSettings(const fw::WorkFolder& folder);
// Writes the switch (creating the root and the WorkFolder first); nothing
// with the folder's no_save. Throws fw::FileError.
void WriteSettings(const fw::WorkFolder& folder, bool same_name_avoid);

}  // namespace overlap
