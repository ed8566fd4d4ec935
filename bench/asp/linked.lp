% linked_inequality_solver: a Latin square (latin.lp) whose marks are a bar
% (the two digits differ by exactly 1), "<" or ">"; two neighbours without a
% mark never hold consecutive digits.
% Input besides latin.lp's: h(X,Y,C), the mark between (X,Y) and (X+1,Y);
% v(X,Y,C), the mark between (X,Y) and (X,Y+1). C = 1: bar; C = 2: the
% first cell is the smaller; C = 3: the first cell is the larger. Marks in
% the last column (h) or the last row (v) take no part.

#defined h/3.
#defined v/3.
#include "latin.lp".

pair(X,Y,X+1,Y,C) :- h(X,Y,C), n(N), X < N.
pair(X,Y,X,Y+1,C) :- v(X,Y,C), n(N), Y < N.
marked(X1,Y1,X2,Y2) :- pair(X1,Y1,X2,Y2,_).
neighbours(X,Y,X+1,Y) :- line(X), line(Y), n(N), X < N.
neighbours(X,Y,X,Y+1) :- line(X), line(Y), n(N), Y < N.

% No mark: not consecutive.
:- neighbours(X1,Y1,X2,Y2), not marked(X1,Y1,X2,Y2),
   val(X1,Y1,D), val(X2,Y2,D+1).
:- neighbours(X1,Y1,X2,Y2), not marked(X1,Y1,X2,Y2),
   val(X1,Y1,D+1), val(X2,Y2,D).
% Bar: consecutive.
:- pair(X1,Y1,X2,Y2,1), val(X1,Y1,D1), val(X2,Y2,D2), |D1-D2| != 1.
% "<" and ">".
:- pair(X1,Y1,X2,Y2,2), val(X1,Y1,D1), val(X2,Y2,D2), D1 >= D2.
:- pair(X1,Y1,X2,Y2,3), val(X1,Y1,D1), val(X2,Y2,D2), D1 <= D2.
