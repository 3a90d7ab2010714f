// velkora_c from Rust through bindings/velkora_c.rs: a determinant, a solve,
// a singular solve, a fit. Prints "N passed, N failed".
#[path = "../../bindings/velkora_c.rs"]
mod velkora_c;

fn main() {
    let checks = [
        ("det = -2", velkora_c::det(2, &[1.0, 2.0, 3.0, 4.0]) == Ok(-2.0)),
        ("solve: x = (-4, 4.5)", velkora_c::solve(&[1.0, 2.0, 3.0, 4.0], &[5.0, 6.0]) == Ok(vec![-4.0, 4.5])),
        ("a singular system: VELKORA_SINGULAR",
         velkora_c::solve(&[1.0, 2.0, 2.0, 4.0], &[5.0, 6.0]) == Err(velkora_c::VELKORA_SINGULAR)),
        ("a line through three points",
         velkora_c::polyfit(&[0.0, 1.0, 2.0], &[1.0, 3.0, 5.0], 1).map(|c| c.len() == 2 && (c[0] - 2.0).abs() < 1e-12)
             == Ok(true)),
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
