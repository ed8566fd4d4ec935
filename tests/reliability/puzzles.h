#pragma once
// Puzzles whose searches have many trials, written with a program of their
// family: what the stop-and-resume and window stress tests hammer.
#include <string>

#include "inequality/program.h"
#include "overlap/files.h"
#include "overlap/program.h"

namespace reliability {

// A 9 x 9 square with signs less two of its givens: 99 solutions, a few
// hundred trials.
inline std::string InequalityPuzzle(ineq::Program& p) {
  p.Load(INEQUALITY_FIXTURES "/hard/plain_9dk.txt");
  int dropped = 0;
  for (int y = 1; y <= 9 && dropped < 2; ++y)
    for (int x = 1; x <= 9 && dropped < 2; ++x)
      if (p.model.board(x, y, ineq::kRoles.given) != 0) {
        p.model.board(x, y, ineq::kRoles.given) = 0;
        ++dropped;
      }
  return p.run.SavePuzzle();
}

// Two overlapping grids with their first 30 givens only: the search stops at
// its limit after some hundreds of trials.
inline std::string OverlapPuzzle(overlap::Program& p) {
  p.Load(OVERLAP_FIXTURES "/made_16.txt");
  int kept = 0;
  for (int y = 1; y <= overlap::kField; ++y)
    for (int x = 1; x <= overlap::kField; ++x)
      if (p.solver.board(x, y, overlap::kRoles.given) != 0 && ++kept > 30)
        p.solver.board(x, y, overlap::kRoles.given) = 0;
  p.run.edited_flag = 1;
  p.Save();
  return p.run.CurrentPath();
}

}  // namespace reliability
