% inequality_solver: a Latin square (latin.lp) with "<" and ">" marks.
% Input besides latin.lp's: h(X,Y,C), the mark between (X,Y) and (X+1,Y);
% v(X,Y,C), the mark between (X,Y) and (X,Y+1). C = 1: the first cell is
% the smaller ("<", "A"); C = 2: the first cell is the larger (">", "V").
% A mark in the last column (h) or the last row (v) has no second cell and
% takes no part.

#defined h/3.
#defined v/3.
#include "latin.lp".

less(X,Y,X+1,Y) :- h(X,Y,1), n(N), X < N.
less(X+1,Y,X,Y) :- h(X,Y,2), n(N), X < N.
less(X,Y,X,Y+1) :- v(X,Y,1), n(N), Y < N.
less(X,Y+1,X,Y) :- v(X,Y,2), n(N), Y < N.

:- less(X1,Y1,X2,Y2), val(X1,Y1,D1), val(X2,Y2,D2), D1 >= D2.
