# The English names of the programs in the menus (the Japanese name is the
# window's caption, read from the program) and the one-line description of
# the menu entry and the manual page. A program missing here still installs,
# with a general name.

set(SOLVER_GENERIC_NAME_overlap_solver "Overlapping sudoku analyser")
set(SOLVER_COMMENT_overlap_solver
  "Analyse sudoku of two to five overlapping grids: deduction, then every solution by trial")

set(SOLVER_GENERIC_NAME_wide_overlap_solver "Wide overlapping sudoku analyser")
set(SOLVER_COMMENT_wide_overlap_solver
  "Analyse sudoku of many overlapping grids on a wide field: deduction, then every solution by trial")

set(SOLVER_GENERIC_NAME_shifted_overlap_solver "Free-layout overlapping sudoku analyser")
set(SOLVER_COMMENT_shifted_overlap_solver
  "Analyse sudoku of freely placed overlapping grids: deduction, then every solution by trial")

set(SOLVER_GENERIC_NAME_inequality_solver "Inequality Latin square analyser")
set(SOLVER_COMMENT_inequality_solver
  "Analyse Latin squares with greater-than signs between neighbours: deduction, then every solution by trial")

set(SOLVER_GENERIC_NAME_linked_inequality_solver "Linked inequality Latin square analyser")
set(SOLVER_COMMENT_linked_inequality_solver
  "Analyse Latin squares with greater-than signs and consecutive-digit bars: deduction, then every solution by trial")

set(SOLVER_GENERIC_NAME_cage_solver "Cage-sum sudoku analyser")
set(SOLVER_COMMENT_cage_solver
  "Analyse sudoku with summed cages: deduction, then every solution by trial")
