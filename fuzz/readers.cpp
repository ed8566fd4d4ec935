/*
 * Builds the list of fuzz readers once and looks them up by name. Each built program family adds a
 * puzzle reader and a snapshot reader over the same maker, fixtures folder and image function, and
 * overlap also adds a settings reader. StateOf records what a failed load must leave untouched, so
 * a fuzz target can compare it before and after.
 */
#include "fuzz/readers.h"

#include "overlap/family/grid_program.h"

#ifdef HAVE_INEQUALITY
#include "inequality/program.h"
#endif
#ifdef HAVE_OVERLAP
#include "overlap/program.h"
#endif
#ifdef HAVE_GIANT
#include "giant/program.h"
#endif
#ifdef HAVE_DEFORMED
#include "deformed/program.h"
#endif
#ifdef HAVE_CAGE
#include "cage/cage_program.h"
#endif

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Shared by the overlap, wide_overlap and shifted_overlap readers. The static_cast holds only
// because their makers all build programs that are an overlap::GridProgram.
[[maybe_unused]] std::string GridImage(fw::Program& p) {
  return static_cast<overlap::GridProgram&>(p).GetSolver().PuzzleImage().bytes;
}

// A puzzle reader and a snapshot reader over the same program.
template <typename Make, typename Image>
void Both(std::vector<Reader>& out, const std::string& program, const char* fixtures, Make make, Image image) {
  // Each Reader keeps only the c_str of its name. The reserve keeps these strings from moving
  // while there are at most 64 names, so earlier pointers stay valid as more families push theirs.
  static std::vector<std::string> names;  // the readers keep pointers to these
  names.reserve(64);
  names.push_back(program + "_puzzle");
  out.push_back({names.back().c_str(), Format::kPuzzle, fixtures, make, image});
  names.push_back(program + "_snapshot");
  out.push_back({names.back().c_str(), Format::kSnapshot, fixtures, make, image});
}

std::vector<Reader> MakeReaders() {
  std::vector<Reader> r;
#ifdef HAVE_INEQUALITY
  // The plain and linked kinds share the "inequality" fixtures, so each kind's snapshot seeds come
  // only from the fixtures its own loader accepts.
  for (ineq::Kind kind : {ineq::Kind::kPlain, ineq::Kind::kLinked}) {
    Both(r, kind == ineq::Kind::kPlain ? "inequality" : "linked_inequality", "inequality",
         [kind](const fs::path& root) -> std::unique_ptr<fw::Program> {
           return std::make_unique<ineq::Program>(kind, root);
         },
         [](fw::Program& p) { return static_cast<ineq::Program&>(p).model.PuzzleImage().bytes; });
  }
#endif
#ifdef HAVE_OVERLAP
  Both(r, "overlap", "overlap",
       [](const fs::path& root) -> std::unique_ptr<fw::Program> { return std::make_unique<overlap::Program>(root); },
       GridImage);
  r.push_back({"overlap_settings", Format::kSettings, "overlap",
               [](const fs::path& root) -> std::unique_ptr<fw::Program> {
                 return std::make_unique<overlap::Program>(root);
               },
               GridImage});
#endif
#ifdef HAVE_GIANT
  Both(r, "wide_overlap", "giant",
       [](const fs::path& root) -> std::unique_ptr<fw::Program> { return std::make_unique<giant::Program>(root); },
       GridImage);
#endif
#ifdef HAVE_DEFORMED
  Both(r, "shifted_overlap", "deformed",
       [](const fs::path& root) -> std::unique_ptr<fw::Program> { return std::make_unique<deformed::Program>(root); },
       GridImage);
#endif
#ifdef HAVE_CAGE
  Both(r, "cage", "cage",
       [](const fs::path& root) -> std::unique_ptr<fw::Program> { return std::make_unique<cage::CageProgram>(root); },
       [](fw::Program& p) { return static_cast<cage::CageProgram&>(p).model.PuzzleImage().bytes; });
#endif
  return r;
}

}  // namespace

const std::vector<Reader>& Readers() {
  // Built on the first call and kept for the process, so the pointers FindReader returns stay
  // valid for as long as the targets use them.
  static const std::vector<Reader> readers = MakeReaders();
  return readers;
}

const Reader* FindReader(const std::string& name) {
  for (const Reader& r : Readers())
    if (name == r.name) return &r;
  return nullptr;
}

State StateOf(const Reader& reader, fw::Program& program) {
  fw::AnalysisRun& run = program.Run();
  const fw::CellBoard& board = run.Board();
  State s;
  const int16_t* data = board.Plane(0);
  // Takes every slot as one block starting at plane 0. For example, 7 slots on an 11 by 11 extent
  // copy 847 values.
  s.planes.assign(data, data + static_cast<size_t>(board.Slots()) * board.ExtentX() * board.ExtentY());
  s.puzzle = reader.puzzle_image(program);
  s.path = run.CurrentPath();
  s.offset = run.ElapsedOffset();
  return s;
}

}  // namespace fuzz
