{ velkora_c from Free Pascal through bindings/velkora_c.pas: a solve, a
  singular solve that leaves x untouched, a fit, Horner, a rounding; the
  accurate fit in both modes, with and without weights, its summary and
  covariance, and its polynomial evaluated in the centred variable. Prints
  "N passed, N failed". }
program pascal_caller;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}

uses Math, velkora_c;

type
  TPoints = array[0..10] of Double;
  TTerms = array[0..2] of Double;
  TCovariance = array[0..8] of Double;

const
  { 3x^2 - 2x + 1 at x = 2000 .. 2010, exact in doubles: the fit of degree 2
    gives those coefficients. }
  Parabola: TTerms = (3, -2, 1);
  { The points' unscaled covariance (V^T V)^-1 in powers of x, row-major,
    from exact rational arithmetic; the first is 1/858. }
  Unscaled: TCovariance = (
    1 / 858, -4.673659673659674, 4685.332167832168,
    -4.673659673659674, 18741.38438228438, -18788200.22027972,
    4685.332167832168, -18788200.22027972, 18835142140.44056);

var
  a: array[0..3] of Double = (1, 2, 3, 4);
  singular: array[0..3] of Double = (1, 2, 2, 4);
  b: array[0..1] of Double = (5, 6);
  xs: array[0..2] of Double = (0, 1, 2);
  ys: array[0..2] of Double = (1, 3, 5);
  same: array[0..2] of Double = (5, 5, 5);
  x, coef: array[0..1] of Double;
  d, value: Double;
  r, k, passed, failed: LongInt;
  fx, fy, spoiled, w, halves, values: TPoints;
  coefficients, centred, untouched: TTerms;
  covariance, quadrupled: TCovariance;
  summary: TVelkoraFitSummary;
  status: LongInt;

procedure Check(ok: Boolean; const what: String);
begin
  if ok then Inc(passed) else Inc(failed);
  if ok then WriteLn('ok     ', what) else WriteLn('FAILED ', what);
end;

function Near(got, want: PDouble; count: LongInt; relative: Double): Boolean;
var
  i: LongInt;
begin
  Result := True;
  for i := 0 to count - 1 do
    if Abs(got[i] - want[i]) > relative * Abs(want[i]) then Result := False;
end;

{ What C put in the summary, each member where it belongs; the abscissas of
  non-zero weight are fx[0 .. last]. }
function SummaryHolds(const s: TVelkoraFitSummary; last, degreesOfFreedom: LongInt): Boolean;
var
  widest: Double;
  i: LongInt;
begin
  widest := 0;
  for i := 0 to last do widest := Max(widest, Abs(fx[i] - s.centre));
  widest := widest / s.scale;
  Result := (s.residual_sum_of_squares >= 0) and (s.residual_sum_of_squares < 1e-6) and
            (Abs(s.r_squared - 1) < 1e-12) and
            (s.condition_number >= 1) and not IsInfinite(s.condition_number) and
            (s.expected_digits = Int(s.expected_digits)) and (s.expected_digits >= 0) and (s.expected_digits <= 15) and
            (s.centre >= fx[0]) and (s.centre <= fx[last]) and
            (s.scale > 0) and (PInt64(@s.scale)^ and $FFFFFFFFFFFFF = 0) and (widest >= 1) and (widest < 2) and
            (s.degrees_of_freedom = degreesOfFreedom) and (s.refinements >= 0);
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

  for k := 0 to 10 do
  begin
    fx[k] := 2000 + k;
    fy[k] := 3 * fx[k] * fx[k] - 2 * fx[k] + 1;
  end;
  status := velkora_fit(11, @fx[0], @fy[0], nil, 2, VELKORA_FIT_CENTRED, @coefficients[0], @centred[0],
                        @covariance[0], @summary);
  Check((status = VELKORA_OK) and Near(@coefficients[0], @Parabola[0], 3, 1e-9) and SummaryHolds(summary, 10, 11 - 3),
        'velkora_fit, centred: 3x^2 - 2x + 1 at x = 2000..2010, its summary where C put it');
  Check((status = VELKORA_OK) and Near(@covariance[0], @Unscaled[0], 9, 1e-9),
        'velkora_fit, centred: the covariance in powers of x, row-major');
  Check((status = VELKORA_OK) and
        (velkora_fit_evaluate(2, @centred[0], summary.centre, summary.scale, 11, @fx[0], @values[0]) = VELKORA_OK) and
        Near(@values[0], @fy[0], 11, 1e-12),
        'velkora_fit_evaluate in the summary''s centre and scale gives the ordinates back');

  { Weighted: the last point spoiled and of weight 0, the others of weights
    +-1 (their magnitudes count): the same parabola, one point fewer. }
  for k := 0 to 10 do
  begin
    spoiled[k] := fy[k];
    if Odd(k) then w[k] := -1 else w[k] := 1;
  end;
  spoiled[10] := fy[10] + 1000;
  w[10] := 0;
  Check((velkora_fit(11, @fx[0], @spoiled[0], @w[0], 2, VELKORA_FIT_PRECISE, @coefficients[0], nil, nil,
                     @summary) = VELKORA_OK) and
        Near(@coefficients[0], @Parabola[0], 3, 1e-9) and SummaryHolds(summary, 9, 11 - 4),
        'velkora_fit, precise, weighted: a point of weight 0 left out, one degree of freedom fewer');

  { Weights of -1/2: (V^T W^2 V)^-1 is four times the unweighted covariance. }
  for k := 0 to 10 do halves[k] := -0.5;
  for k := 0 to 8 do quadrupled[k] := 4 * Unscaled[k];
  Check((velkora_fit(11, @fx[0], @fy[0], @halves[0], 2, VELKORA_FIT_CENTRED, @coefficients[0], nil, @covariance[0],
                     nil) = VELKORA_OK) and
        Near(@coefficients[0], @Parabola[0], 3, 1e-9) and Near(@covariance[0], @quadrupled[0], 9, 1e-9),
        'velkora_fit, weights of -1/2 and no summary: the coefficients, four times the covariance');

  { One abscissa for a line, a NaN ordinate, a scale of 0: refused, nothing
    written. }
  for k := 0 to 2 do untouched[k] := -7;
  ys[1] := NaN;
  Check((velkora_fit(3, @same[0], @xs[0], nil, 1, VELKORA_FIT_CENTRED, @untouched[0], nil, nil, nil) =
           VELKORA_SINGULAR) and
        (velkora_fit(3, @xs[0], @ys[0], nil, 1, VELKORA_FIT_PRECISE, @untouched[0], nil, nil, nil) =
           VELKORA_INVALID_ARGUMENT) and
        (velkora_fit_evaluate(1, @xs[0], 0, 0, 3, @xs[0], @untouched[0]) = VELKORA_INVALID_ARGUMENT) and
        (untouched[0] = -7) and (untouched[1] = -7) and (untouched[2] = -7),
        'velkora_fit: one abscissa for a line is VELKORA_SINGULAR, a NaN ordinate VELKORA_INVALID_ARGUMENT; ' +
        'velkora_fit_evaluate: a scale of 0 VELKORA_INVALID_ARGUMENT; nothing written');
  WriteLn(passed, ' passed, ', failed, ' failed');
  if failed > 0 then Halt(1);
end.
