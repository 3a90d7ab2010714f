{ velkora_c from Free Pascal through bindings/velkora_c.pas: a solve, a
  singular solve that leaves x untouched, a fit, Horner, a rounding. Prints
  "N passed, N failed". }
program pascal_caller;

uses velkora_c;

var
  a: array[0..3] of Double = (1, 2, 3, 4);
  singular: array[0..3] of Double = (1, 2, 2, 4);
  b: array[0..1] of Double = (5, 6);
  xs: array[0..2] of Double = (0, 1, 2);
  ys: array[0..2] of Double = (1, 3, 5);
  x, coef: array[0..1] of Double;
  d, value: Double;
  r, passed, failed: LongInt;

procedure Check(ok: Boolean; const what: String);
begin
  if ok then Inc(passed) else Inc(failed);
  if ok then WriteLn('ok     ', what) else WriteLn('FAILED ', what);
end;

begin
  passed := 0;
  failed := 0;
  Check((velkora_det(2, @a[0], d) = VELKORA_OK) and (d = -2), 'det = -2');
  Check((velkora_solve(2, @a[0], @b[0], @x[0]) = VELKORA_OK) and (x[0] = -4) and (x[1] = 4.5), 'solve: x = (-4, 4.5)');
  x[0] := -7;
  Check((velkora_solve(2, @singular[0], @b[0], @x[0]) = VELKORA_SINGULAR) and (x[0] = -7),
        'a singular system: VELKORA_SINGULAR, x untouched');
  Check((velkora_polyfit(3, @xs[0], @ys[0], 1, @coef[0]) = VELKORA_OK) and
        (velkora_polyval(1, @coef[0], 10, value) = VELKORA_OK) and (velkora_round(value, r) = VELKORA_OK) and (r = 21),
        'a line through three points, at 10: 21');
  Check(velkora_message(VELKORA_NO_MEMORY) = 'There is no memory !!!', 'the message of VELKORA_NO_MEMORY');
  WriteLn(passed, ' passed, ', failed, ' failed');
  if failed > 0 then Halt(1);
end.
