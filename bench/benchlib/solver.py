"""clingo on the benchmark's encodings, for making puzzle sets: counting
solutions up to a bound and drawing a random complete solution."""
import json
import os
import subprocess

from . import files

ASP = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "asp")
ENCODING = {
    "inequality_solver": "inequality.lp",
    "linked_inequality_solver": "linked.lp",
    "cage_solver": "cage.lp",
    "overlap_solver": "overlap.lp",
    "wide_overlap_solver": "wide.lp",
    "shifted_overlap_solver": "overlap.lp",
}


def _clingo(program, puzzle, options, timeout):
    cmd = ["clingo", "--outf=2"] + options + [os.path.join(ASP, ENCODING[program]), "-"]
    p = subprocess.run(cmd, input=files.facts(program, puzzle), capture_output=True, text=True,
                       timeout=timeout)
    if p.returncode not in (10, 20, 30):
        raise RuntimeError("clingo exited with %d: %s" % (p.returncode, p.stderr.strip()[:300]))
    return json.loads(p.stdout)


def count(program, puzzle, bound, timeout=600):
    """Solutions of a puzzle (a reader's dictionary), counted up to `bound`."""
    return _clingo(program, puzzle, ["-n", str(bound)], timeout)["Models"]["Number"]


def values(atoms):
    cells = {}
    for a in atoms:  # val(X,Y,D)
        x, y, d = (int(t) for t in a[4:-1].split(","))
        cells[(x, y)] = d
    return cells


def solutions(program, puzzle, bound, timeout=600):
    out = _clingo(program, puzzle, ["-n", str(bound)], timeout)
    return [values(w["Value"]) for call in out.get("Call", []) for w in call.get("Witnesses", [])]


def random_solution(program, puzzle, seed, timeout=600):
    """One complete solution, drawn with clingo's random decisions: the same
    seed gives the same board with the same clingo."""
    out = _clingo(program, puzzle, ["-n", "1", "--seed=%d" % seed, "--rand-freq=1", "--sign-def=rnd",
                                    "--sign-fix"], timeout)
    witnesses = [w["Value"] for call in out.get("Call", []) for w in call.get("Witnesses", [])]
    if not witnesses:
        raise RuntimeError("no solution to draw from")
    return values(witnesses[0])
