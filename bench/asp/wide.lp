% wide_overlap_solver: 9 x 9 sudoku grids overlapping on a field of up to
% 141 x 141 cells, plus colour groups: the cells of one colour never hold
% the same digit. Cells outside every grid stay empty.
% Input: grid(X0,Y0), a grid whose top-left cell is (X0,Y0); diagonal (both
% main diagonals of every grid are units too); given(X,Y,D); colour(X,Y,C).
% X is the column, Y the row.

#defined grid/2.
#defined diagonal/0.
#defined given/3.
#defined colour/3.

digit(1..9).
covered(X,Y) :- grid(X0,Y0), X = X0..X0+8, Y = Y0..Y0+8.
block(X0+3*I,Y0+3*J) :- grid(X0,Y0), I = 0..2, J = 0..2.

1 { val(X,Y,D) : digit(D) } 1 :- covered(X,Y).

:- given(X,Y,_), not covered(X,Y).
:- given(X,Y,D), not val(X,Y,D).

1 { val(X,Y,D) : X = X0..X0+8 } 1 :- grid(X0,Y0), Y = Y0..Y0+8, digit(D).
1 { val(X,Y,D) : Y = Y0..Y0+8 } 1 :- grid(X0,Y0), X = X0..X0+8, digit(D).
1 { val(X,Y,D) : X = BX..BX+2, Y = BY..BY+2 } 1 :- block(BX,BY), digit(D).
1 { val(X0+K,Y0+K,D) : K = 0..8 } 1 :- diagonal, grid(X0,Y0), digit(D).
1 { val(X0+K,Y0+8-K,D) : K = 0..8 } 1 :- diagonal, grid(X0,Y0), digit(D).

% Colour groups: each digit at most once among the cells of one colour.
group(C) :- colour(_,_,C).
{ val(X,Y,D) : colour(X,Y,C) } 1 :- group(C), digit(D).

#show val/3.
