% N x N Latin square with givens, shared by inequality.lp and linked.lp.
% Input: n(N). given(X,Y,D). boxflag (the file's 3 x 3 switch).
% X is the column, Y the row, both 1..N.

#defined given/3.
#defined boxflag/0.

digit(D) :- n(N), D = 1..N.
line(K) :- n(N), K = 1..N.

% Every cell holds one digit; every digit stands once in each row and in
% each column.
1 { val(X,Y,D) : digit(D) } 1 :- line(X), line(Y).
1 { val(X,Y,D) : line(X) } 1 :- line(Y), digit(D).
1 { val(X,Y,D) : line(Y) } 1 :- line(X), digit(D).

% A given is kept. A given larger than N has no digit to match: no solution.
:- given(X,Y,D), not val(X,Y,D).

% The 3 x 3 boxes count only on a 9 x 9 board with the switch on.
boxrule :- boxflag, n(9).
1 { val(X,Y,D) : line(X), line(Y), (X-1)/3 == BX, (Y-1)/3 == BY } 1 :-
    boxrule, BX = 0..2, BY = 0..2, digit(D).

#show val/3.
