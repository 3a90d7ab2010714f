// velkora_c from Rust through bindings/velkora_c.rs: a determinant, a solve,
// a singular solve, a fit; the accurate fit in both modes, with and without
// weights, its summary and covariance, and its polynomial evaluated in the
// centred variable. Prints "N passed, N failed".
#[path = "../../bindings/velkora_c.rs"]
mod velkora_c;

use std::ptr::{null, null_mut};
use velkora_c::*;

// 3x^2 - 2x + 1 at x = 2000 .. 2010, exact in doubles: the fit of degree 2
// gives those coefficients.
const PARABOLA: [f64; 3] = [3.0, -2.0, 1.0];
// The points' unscaled covariance (V^T V)^-1 in powers of x, row-major, from
// exact rational arithmetic; the first is 1/858.
const COVARIANCE: [f64; 9] = [
    1.0 / 858.0, -4.673659673659674, 4685.332167832168,
    -4.673659673659674, 18741.38438228438, -18788200.22027972,
    4685.332167832168, -18788200.22027972, 18835142140.44056,
];

fn close(got: &[f64], want: &[f64], relative: f64) -> bool {
    got.len() == want.len() && got.iter().zip(want).all(|(g, w)| (g - w).abs() <= relative * w.abs())
}

fn points() -> (Vec<f64>, Vec<f64>) {
    let x: Vec<f64> = (2000..=2010).map(f64::from).collect();
    let y = x.iter().map(|x| 3.0 * x * x - 2.0 * x + 1.0).collect();
    (x, y)
}

// What C put in the summary, each member where it belongs.
fn summary_holds(s: &velkora_fit_summary, x: &[f64], degrees_of_freedom: i32) -> bool {
    let widest = x.iter().map(|x| (x - s.centre).abs()).fold(0.0, f64::max) / s.scale;
    s.residual_sum_of_squares >= 0.0 && s.residual_sum_of_squares < 1e-6
        && (s.r_squared - 1.0).abs() < 1e-12
        && s.condition_number >= 1.0 && s.condition_number.is_finite()
        && s.expected_digits == s.expected_digits.floor() && (0.0..=15.0).contains(&s.expected_digits)
        && s.centre >= x[0] && s.centre <= x[x.len() - 1]
        && s.scale > 0.0 && s.scale.to_bits() & ((1u64 << 52) - 1) == 0
        && (1.0..2.0).contains(&widest)
        && s.degrees_of_freedom == degrees_of_freedom && s.refinements >= 0
}

fn main() {
    let (x, y) = points();
    let n = x.len() as i32;
    let centred = fit(&x, &y, None, 2, VELKORA_FIT_CENTRED);

    // Weighted: the last point spoiled and of weight 0, the others of weights
    // +-1 (their magnitudes count): the same parabola, one point fewer.
    let mut spoiled = y.clone();
    spoiled[10] += 1000.0;
    let w: Vec<f64> = (0..11).map(|k| if k == 10 { 0.0 } else if k % 2 == 1 { -1.0 } else { 1.0 }).collect();
    let mut precise = [-7.0; 3];
    let mut precise_summary = velkora_fit_summary::default();
    let precise_status = unsafe {
        velkora_fit(n, x.as_ptr(), spoiled.as_ptr(), w.as_ptr(), 2, VELKORA_FIT_PRECISE, precise.as_mut_ptr(),
                    null_mut(), null_mut(), &mut precise_summary)
    };
    // Weights of -1/2: the covariance of (V^T W^2 V)^-1 is four times the
    // unweighted one. No summary, no centred coefficients.
    let halves = [-0.5; 11];
    let (mut coefficients, mut covariance) = ([-7.0; 3], [-7.0; 9]);
    let halves_status = unsafe {
        velkora_fit(n, x.as_ptr(), y.as_ptr(), halves.as_ptr(), 2, VELKORA_FIT_CENTRED, coefficients.as_mut_ptr(),
                    null_mut(), covariance.as_mut_ptr(), null_mut())
    };
    let quadrupled: Vec<f64> = COVARIANCE.iter().map(|c| 4.0 * c).collect();

    // Refusals, the outputs untouched: one abscissa for a line, a NaN
    // ordinate, a scale of 0.
    let (same, line_y) = ([5.0; 3], [1.0, 2.0, 3.0]);
    let nan_y = [1.0, f64::NAN, 3.0];
    let mut untouched = [-7.0; 3];
    let singular = unsafe {
        velkora_fit(3, same.as_ptr(), line_y.as_ptr(), null(), 1, VELKORA_FIT_CENTRED, untouched.as_mut_ptr(),
                    null_mut(), null_mut(), null_mut())
    };
    let not_a_number = unsafe {
        velkora_fit(3, line_y.as_ptr(), nan_y.as_ptr(), null(), 1, VELKORA_FIT_PRECISE, untouched.as_mut_ptr(),
                    null_mut(), null_mut(), null_mut())
    };
    let no_scale = unsafe {
        velkora_fit_evaluate(1, line_y.as_ptr(), 0.0, 0.0, 3, line_y.as_ptr(), untouched.as_mut_ptr())
    };

    let checks = [
        ("det = -2", det(2, &[1.0, 2.0, 3.0, 4.0]) == Ok(-2.0)),
        ("solve: x = (-4, 4.5)", solve(&[1.0, 2.0, 3.0, 4.0], &[5.0, 6.0]) == Ok(vec![-4.0, 4.5])),
        ("a singular system: VELKORA_SINGULAR", solve(&[1.0, 2.0, 2.0, 4.0], &[5.0, 6.0]) == Err(VELKORA_SINGULAR)),
        ("a line through three points",
         polyfit(&[0.0, 1.0, 2.0], &[1.0, 3.0, 5.0], 1).map(|c| c.len() == 2 && (c[0] - 2.0).abs() < 1e-12)
             == Ok(true)),
        ("velkora_fit, centred: 3x^2 - 2x + 1 at x = 2000..2010, its summary where C put it",
         centred.as_ref().map_or(false, |f| close(&f.coefficients, &PARABOLA, 1e-9)
                                            && summary_holds(&f.summary, &x, n - 3))),
        ("velkora_fit, centred: the covariance in powers of x, row-major",
         centred.as_ref().map_or(false, |f| close(&f.covariance, &COVARIANCE, 1e-9))),
        ("velkora_fit_evaluate in the summary's centre and scale gives the ordinates back",
         centred.as_ref().map_or(false, |f| fit_evaluate(f, &x).map_or(false, |v| close(&v, &y, 1e-12)))),
        ("velkora_fit, precise, weighted: a point of weight 0 left out, one degree of freedom fewer",
         precise_status == VELKORA_OK && close(&precise, &PARABOLA, 1e-9)
             && summary_holds(&precise_summary, &x[..10], n - 4)),
        ("velkora_fit, weights of -1/2 and no summary: the coefficients, four times the covariance",
         halves_status == VELKORA_OK && close(&coefficients, &PARABOLA, 1e-9) && close(&covariance, &quadrupled, 1e-9)),
        ("velkora_fit: one abscissa for a line is VELKORA_SINGULAR, a NaN ordinate VELKORA_INVALID_ARGUMENT; \
          velkora_fit_evaluate: a scale of 0 VELKORA_INVALID_ARGUMENT; nothing written",
         singular == VELKORA_SINGULAR && not_a_number == VELKORA_INVALID_ARGUMENT
             && no_scale == VELKORA_INVALID_ARGUMENT && untouched == [-7.0; 3]),
    ];
    let mut failed = 0;
    for (what, ok) in checks.iter() {
        println!("{} {}", if *ok { "ok    " } else { "FAILED" }, what);
        if !*ok {
            failed += 1;
        }
    }
    println!("{} passed, {} failed", checks.len() - failed, failed);
    std::process::exit(if failed == 0 { 0 } else { 1 });
}
