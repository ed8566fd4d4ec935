% cage_solver: a 9 x 9 sudoku whose cages hold different digits adding up
% to the cage's sum. Cells of no cage follow the sudoku rules only.
% Input: cage(X,Y,C), cell (X,Y) is in cage C; sum(C,S) for every cage that
% has cells; given(X,Y,D). X is the column, Y the row, both 1..9.

#defined cage/3.
#defined sum/2.
#defined given/3.

digit(1..9).
line(1..9).

1 { val(X,Y,D) : digit(D) } 1 :- line(X), line(Y).
1 { val(X,Y,D) : line(X) } 1 :- line(Y), digit(D).
1 { val(X,Y,D) : line(Y) } 1 :- line(X), digit(D).
1 { val(X,Y,D) : line(X), line(Y), (X-1)/3 == BX, (Y-1)/3 == BY } 1 :-
    BX = 0..2, BY = 0..2, digit(D).

:- given(X,Y,D), not val(X,Y,D).

% No digit twice in a cage, and the cage adds up to its sum.
:- cage(_,_,C), digit(D), 2 { val(X,Y,D) : cage(X,Y,C) }.
:- sum(C,S), #sum { D,X,Y : cage(X,Y,C), val(X,Y,D) } != S.

#show val/3.
