// velkora_c from C# through P/Invoke (bindings/VelkoraC.cs): every case of
// cases.txt with its status and bits, outputs untouched on a failure, the
// allocation failure as a status, the messages and the version; the accurate
// fit in both modes, with and without weights, its summary and covariance,
// and its polynomial evaluated in the centred variable. Velkora.Safe: the raw
// calls' bits, every wrong argument refused before velkora_c is called, and
// the statuses as exceptions.
//   csharp_caller.exe CASES VERSION     "N passed, N failed"
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using Velkora;

static class CSharpCaller
{
    static double Bits(string hex) { return BitConverter.Int64BitsToDouble((long)Convert.ToUInt64(hex, 16)); }
    static string Hex(double v) { return ((ulong)BitConverter.DoubleToInt64Bits(v)).ToString("x16"); }
    static double[] From(double[] a, int start) { return a.Skip(start).ToArray(); }

    // A fit case: the coefficients, the centred coefficients, the covariance,
    // the summary's members (its ints as doubles), the fit evaluated at the
    // abscissas through t, as c_caller.c lays them out.
    static Status Fit(int[] n, double[] a, double[] output, out int count)
    {
        int points = n[0], size = n[1] + 1;
        double[] coefficients = new double[size], centred = new double[size], covariance = new double[size * size];
        double[] y = a.Skip(points).Take(points).ToArray();
        double[] w = n[3] == 1 ? From(a, 2 * points) : null;
        FitSummary summary;
        Status s = Native.velkora_fit(points, a, y, w, n[1], (FitMode)n[2], coefficients, centred, covariance,
                                      out summary);
        count = 0;
        if (s != Status.Ok) return s;
        double[] values = new double[points];
        Native.velkora_fit_evaluate(n[1], centred, summary.Centre, summary.Scale, points, a, values);
        double[] all = coefficients.Concat(centred).Concat(covariance)
            .Concat(new[] { summary.ResidualSumOfSquares, summary.RSquared, summary.ConditionNumber,
                            summary.ExpectedDigits, summary.Centre, summary.Scale,
                            (double)summary.DegreesOfFreedom, (double)summary.Refinements })
            .Concat(values).ToArray();
        Array.Copy(all, output, all.Length);
        count = all.Length;
        return s;
    }

    static bool Run(string line)
    {
        string[] halves = line.Split(new[] { " = " }, StringSplitOptions.None);
        string[] words = halves[0].Split(' ');
        string[] want = halves[1].Split(' ');
        string name = words[0];
        int k = name == "fit" ? 4 : name == "multiply" ? 3
              : name == "det" || name == "solve" || name == "polyval" ? 1 : name == "round" ? 0 : 2;
        int[] n = words.Skip(1).Take(k).Select(int.Parse).ToArray();
        double[] a = words.Skip(1 + k).Select(Bits).ToArray();
        double[] saved = (double[])a.Clone();
        double[] output = new double[4096];
        double value = 0;
        int number = 0, count = 1;
        bool integer = false;
        Status s;
        switch (name)
        {
            case "det": s = Native.velkora_det(n[0], a, out value); output[0] = value; break;
            case "rank": s = Native.velkora_rank(n[0], n[1], a, out number); integer = true; break;
            case "solve": s = Native.velkora_solve(n[0], a, From(a, n[0] * n[0]), output); count = n[0]; break;
            case "add": s = Native.velkora_add(n[0], n[1], a, From(a, n[0] * n[1]), output); count = n[0] * n[1]; break;
            case "subtract":
                s = Native.velkora_subtract(n[0], n[1], a, From(a, n[0] * n[1]), output);
                count = n[0] * n[1];
                break;
            case "scale": s = Native.velkora_scale(n[0], n[1], a, a[a.Length - 1], output); count = n[0] * n[1]; break;
            case "multiply":
                s = Native.velkora_multiply(n[0], n[1], n[2], a, From(a, n[0] * n[1]), output);
                count = n[0] * n[2];
                break;
            case "transpose": s = Native.velkora_transpose(n[0], n[1], a, output); count = n[0] * n[1]; break;
            case "equal": s = Native.velkora_equal(n[0], n[1], a, From(a, n[0] * n[1]), out number); integer = true; break;
            case "polyfit": s = Native.velkora_polyfit(n[0], a, From(a, n[0]), n[1], output); count = n[1] + 1; break;
            case "polyval": s = Native.velkora_polyval(n[0], a, a[a.Length - 1], out value); output[0] = value; break;
            case "polyval_array":
                s = Native.velkora_polyval_array(n[0], a, n[1], From(a, n[0] + 1), output);
                count = n[1];
                break;
            case "fit": s = Fit(n, a, output, out count); break;
            default: s = Native.velkora_round(a[0], out number); integer = true; break;
        }
        if (!a.Select(Hex).SequenceEqual(saved.Select(Hex))) return false;
        if (((int)s).ToString() != want[0]) return false;
        if (s != Status.Ok) return true;
        if (integer) return want[1] == number.ToString();
        return output.Take(count).Select(Hex).SequenceEqual(want.Skip(1));
    }

    // 3x^2 - 2x + 1 at x = 2000 .. 2010, exact in doubles: the fit of degree 2
    // gives those coefficients.
    static readonly double[] FitX = Enumerable.Range(2000, 11).Select(k => (double)k).ToArray();
    static readonly double[] FitY = FitX.Select(x => 3 * x * x - 2 * x + 1).ToArray();
    static readonly double[] Parabola = { 3, -2, 1 };
    // The points' unscaled covariance (V^T V)^-1 in powers of x, row-major,
    // from exact rational arithmetic; the first is 1/858.
    static readonly double[] Covariance = {
        1.0 / 858, -4.673659673659674, 4685.332167832168,
        -4.673659673659674, 18741.38438228438, -18788200.22027972,
        4685.332167832168, -18788200.22027972, 18835142140.44056,
    };

    static bool Close(double[] got, double[] want, double relative)
    {
        return got.Length == want.Length && got.Zip(want, (g, w) => Math.Abs(g - w) <= relative * Math.Abs(w)).All(b => b);
    }

    // What C put in the summary, each member where it belongs.
    static bool SummaryHolds(FitSummary s, double[] x, int degreesOfFreedom)
    {
        double widest = x.Max(v => Math.Abs(v - s.Centre)) / s.Scale;
        return s.ResidualSumOfSquares >= 0 && s.ResidualSumOfSquares < 1e-6 && Math.Abs(s.RSquared - 1) < 1e-12 &&
               s.ConditionNumber >= 1 && !double.IsInfinity(s.ConditionNumber) &&
               s.ExpectedDigits == Math.Floor(s.ExpectedDigits) && s.ExpectedDigits >= 0 && s.ExpectedDigits <= 15 &&
               s.Centre >= x.Min() && s.Centre <= x.Max() &&
               s.Scale > 0 && (BitConverter.DoubleToInt64Bits(s.Scale) & ((1L << 52) - 1)) == 0 &&
               widest >= 1 && widest < 2 && s.DegreesOfFreedom == degreesOfFreedom && s.Refinements >= 0;
    }

    // Centred, unweighted, every output: the coefficients, the summary, the
    // covariance, and the polynomial back at the points by velkora_fit_evaluate.
    static bool CentredFit()
    {
        double[] coefficients = new double[3], centred = new double[3], covariance = new double[9], values = new double[11];
        FitSummary s;
        return Native.velkora_fit(11, FitX, FitY, null, 2, FitMode.Centred, coefficients, centred, covariance, out s) ==
                   Status.Ok &&
               Close(coefficients, Parabola, 1e-9) && SummaryHolds(s, FitX, 11 - 3) && Close(covariance, Covariance, 1e-9) &&
               Native.velkora_fit_evaluate(2, centred, s.Centre, s.Scale, 11, FitX, values) == Status.Ok &&
               Close(values, FitY, 1e-12);
    }

    // Precise, weighted: the last point spoiled and of weight 0, the others of
    // weights +-1 (their magnitudes count): the same parabola, one point fewer.
    static bool PreciseWeightedFit()
    {
        double[] y = (double[])FitY.Clone();
        y[10] += 1000;
        double[] w = Enumerable.Range(0, 11).Select(k => k == 10 ? 0.0 : k % 2 == 1 ? -1.0 : 1.0).ToArray();
        double[] coefficients = new double[3];
        FitSummary s;
        return Native.velkora_fit(11, FitX, y, w, 2, FitMode.Precise, coefficients, null, null, out s) == Status.Ok &&
               Close(coefficients, Parabola, 1e-9) && SummaryHolds(s, FitX.Take(10).ToArray(), 11 - 4);
    }

    // Weights of -1/2 and no summary: the coefficients, and (V^T W^2 V)^-1 four
    // times the unweighted covariance.
    static bool HalfWeightsWithoutSummary()
    {
        double[] w = Enumerable.Repeat(-0.5, 11).ToArray(), coefficients = new double[3], covariance = new double[9];
        return Native.velkora_fit(11, FitX, FitY, w, 2, FitMode.Centred, coefficients, null, covariance, IntPtr.Zero) ==
                   Status.Ok &&
               Close(coefficients, Parabola, 1e-9) && Close(covariance, Covariance.Select(c => 4 * c).ToArray(), 1e-9);
    }

    // One abscissa for a line, a NaN ordinate, a scale of 0: refused, nothing written.
    static bool FitRefusals()
    {
        double[] same = { 5, 5, 5 }, line = { 1, 2, 3 }, nan = { 1, double.NaN, 3 }, untouched = { -7, -7, -7 };
        return Native.velkora_fit(3, same, line, null, 1, FitMode.Centred, untouched, null, null, IntPtr.Zero) ==
                   Status.Singular &&
               Native.velkora_fit(3, line, nan, null, 1, FitMode.Precise, untouched, null, null, IntPtr.Zero) ==
                   Status.InvalidArgument &&
               Native.velkora_fit_evaluate(1, line, 0, 0, 3, line, untouched) == Status.InvalidArgument &&
               untouched.All(v => v == -7);
    }

    // Velkora.Safe's fixture: a square matrix and a rectangular pair (2 x 3 by
    // 3 x 4, so that rows and columns taken the wrong way round show), points
    // that no low polynomial fits exactly, and weights.
    static readonly double[,] A = { { 2, -1, 0.5 }, { 1, 3, -2 }, { 0.25, 1, 4 } };
    static readonly double[] B = { 1, -2, 0.5 };
    static readonly double[,] M = { { 1.5, -2, 0.25 }, { 3, 0.5, -1 } };
    static readonly double[,] N = { { 1, 0.5, -3, 2 }, { 0.125, -1, 4, 1.5 }, { -2, 3, 0.75, -0.5 } };
    static readonly double[] PX = { 0, 0.5, 1.25, 2, 3.5, 4 }, PY = { 1.1, 0.3, -0.7, 2.2, 5.9, 4.4 };
    static readonly double[] P = { 0.5, -1.25, 2 };
    static readonly double[] FY = FitX.Select((x, k) => 3 * x * x - 2 * x + 1 + 0.1 * (k % 3)).ToArray();
    static readonly double[] FW = Enumerable.Range(0, 11).Select(k => 1 + 0.25 * (k % 4)).ToArray();

    static double[] Flat(double[,] a) { return a.Cast<double>().ToArray(); }
    static bool Same(double[] a, double[] b) { return b != null && a.Select(Hex).SequenceEqual(b.Select(Hex)); }

    // The raw call's output of that size, or null when it is not Status.Ok.
    static double[] Raw(int size, Func<double[], Status> call)
    {
        double[] output = new double[size];
        return call(output) == Status.Ok ? output : null;
    }

    // A fit's every output in one array: the coefficients, the centred ones,
    // the covariance, the summary's members and the fit evaluated at FitX.
    static double[] Outputs(double[] coefficients, double[] centred, double[] covariance, FitSummary s, double[] values)
    {
        return coefficients.Concat(centred).Concat(covariance)
            .Concat(new[] { s.ResidualSumOfSquares, s.RSquared, s.ConditionNumber, s.ExpectedDigits, s.Centre, s.Scale,
                            s.DegreesOfFreedom, s.Refinements })
            .Concat(values).ToArray();
    }

    static double[] SafeFit(double[] w, int degree, bool precise)
    {
        FitResult f = Safe.Fit(FitX, FY, degree, w, precise);
        FitSummary s = new FitSummary { ResidualSumOfSquares = f.ResidualSumOfSquares, RSquared = f.RSquared,
                                        ConditionNumber = f.ConditionNumber, ExpectedDigits = f.ExpectedDigits,
                                        Centre = f.Centre, Scale = f.Scale, DegreesOfFreedom = f.DegreesOfFreedom,
                                        Refinements = f.Refinements };
        return Outputs(f.Coefficients, f.CentredCoefficients, Flat(f.Covariance), s, f.Evaluate(FitX));
    }

    static double[] RawFit(double[] w, int degree, FitMode mode)
    {
        int size = degree + 1;
        double[] coefficients = new double[size], centred = new double[size], covariance = new double[size * size];
        double[] values = new double[FitX.Length];
        FitSummary s;
        if (Native.velkora_fit(FitX.Length, FitX, FY, w, degree, mode, coefficients, centred, covariance, out s) != Status.Ok ||
            Native.velkora_fit_evaluate(degree, centred, s.Centre, s.Scale, FitX.Length, FitX, values) != Status.Ok)
            return null;
        return Outputs(coefficients, centred, covariance, s, values);
    }

    // Each method of Safe against the Native call on the same inputs, bit for
    // bit: the double[,] reach C row-major and whole, and come back so.
    static bool SafeHasTheRawBits()
    {
        double[] a = Flat(A), m = Flat(M), n = Flat(N);
        double[,] product = Safe.Multiply(M, N);
        var table = new[] {
            Tuple.Create("Det", new[] { Safe.Det(A) }, Raw(1, o => Native.velkora_det(3, a, out o[0]))),
            Tuple.Create("Solve", Safe.Solve(A, B), Raw(3, o => Native.velkora_solve(3, a, B, o))),
            Tuple.Create("Multiply", product.GetLength(0) == 2 && product.GetLength(1) == 4 ? Flat(product) : new double[0],
                         Raw(8, o => Native.velkora_multiply(2, 3, 4, m, n, o))),
            Tuple.Create("PolyFit", Safe.PolyFit(PX, PY, 2), Raw(3, o => Native.velkora_polyfit(6, PX, PY, 2, o))),
            Tuple.Create("PolyVal", new[] { Safe.PolyVal(P, 1.75) }, Raw(1, o => Native.velkora_polyval(2, P, 1.75, out o[0]))),
            Tuple.Create("PolyVal over an array", Safe.PolyVal(P, PX),
                         Raw(6, o => Native.velkora_polyval_array(2, P, 6, PX, o))),
            Tuple.Create("Fit, centred", SafeFit(null, 2, false), RawFit(null, 2, FitMode.Centred)),
            Tuple.Create("Fit, precise, weighted", SafeFit(FW, 3, true), RawFit(FW, 3, FitMode.Precise)),
        };
        return Report(table.Where(t => !Same(t.Item2, t.Item3)).Select(t => t.Item1));
    }

    static bool Report(IEnumerable<string> failures)
    {
        string[] all = failures.ToArray();
        foreach (string f in all) Console.WriteLine("       wrong: " + f);
        return all.Length == 0;
    }

    // True when the call throws ArgumentException naming the argument, an
    // ArgumentNullException exactly when isNull. A status from velkora_c would
    // name no argument (the next check), and several of these velkora_c would
    // take as Status.Ok (a 2 x 3 matrix to Det, a b too long to Solve): so the
    // argument named shows the call refused before velkora_c.
    static bool Refused(Action call, string name, bool isNull)
    {
        ArgumentException e = Thrown(call) as ArgumentException;
        return e != null && e.ParamName == name && (e is ArgumentNullException) == isNull;
    }

    static Exception Thrown(Action call)
    {
        try { call(); return null; }
        catch (Exception e) { return e; }
    }

    static bool WrongArgumentsRefused()
    {
        double[,] wide = new double[2, 3];
        double[] x3 = { 1, 2, 3 }, y2 = { 1, 2 }, nan = { 1, double.NaN, 3 }, infinite = { 1, double.PositiveInfinity, 3 };
        double[] many = Enumerable.Range(0, 200).Select(k => (double)k).ToArray();
        FitResult fit = Safe.Fit(x3, x3, 1);
        double[][] inputs = { Flat(A), B, Flat(M), Flat(N), PX, PY, P, FitX, FY, FW, x3, y2, many, Flat(wide) };
        string[] before = inputs.SelectMany(i => i.Select(Hex)).ToArray();
        var table = new[] {
            Tuple.Create("Det(null)", "a", true, (Action)(() => Safe.Det(null))),
            Tuple.Create("Det of a 2 x 3", "a", false, (Action)(() => Safe.Det(wide))),
            Tuple.Create("Solve(null, b)", "a", true, (Action)(() => Safe.Solve(null, B))),
            Tuple.Create("Solve(a, null)", "b", true, (Action)(() => Safe.Solve(A, null))),
            Tuple.Create("Solve of a 2 x 3", "a", false, (Action)(() => Safe.Solve(wide, y2))),
            Tuple.Create("Solve, b too short", "b", false, (Action)(() => Safe.Solve(A, y2))),
            Tuple.Create("Solve, b too long", "b", false, (Action)(() => Safe.Solve(A, FW))),
            Tuple.Create("Multiply(null, b)", "a", true, (Action)(() => Safe.Multiply(null, N))),
            Tuple.Create("Multiply(a, null)", "b", true, (Action)(() => Safe.Multiply(M, null))),
            Tuple.Create("Multiply 2 x 3 by 2 x 3", "b", false, (Action)(() => Safe.Multiply(M, M))),
            Tuple.Create("PolyFit(null, y)", "x", true, (Action)(() => Safe.PolyFit(null, y2, 1))),
            Tuple.Create("PolyFit(x, null)", "y", true, (Action)(() => Safe.PolyFit(x3, null, 1))),
            Tuple.Create("PolyFit, 3 x and 2 y", "y", false, (Action)(() => Safe.PolyFit(x3, y2, 1))),
            Tuple.Create("PolyFit, degree -1", "degree", false, (Action)(() => Safe.PolyFit(x3, x3, -1))),
            Tuple.Create("PolyFit, degree 3 through 3 points", "x", false, (Action)(() => Safe.PolyFit(x3, x3, 3))),
            Tuple.Create("PolyVal(null, 1)", "p", true, (Action)(() => Safe.PolyVal(null, 1.0))),
            Tuple.Create("PolyVal of no coefficient", "p", false, (Action)(() => Safe.PolyVal(new double[0], 1.0))),
            Tuple.Create("PolyVal(p, null)", "x", true, (Action)(() => Safe.PolyVal(P, null))),
            Tuple.Create("PolyVal of no coefficient over an array", "p", false, (Action)(() => Safe.PolyVal(new double[0], x3))),
            Tuple.Create("Fit(null, y)", "x", true, (Action)(() => Safe.Fit(null, y2, 1))),
            Tuple.Create("Fit(x, null)", "y", true, (Action)(() => Safe.Fit(x3, null, 1))),
            Tuple.Create("Fit, 3 x and 2 y", "y", false, (Action)(() => Safe.Fit(x3, y2, 1))),
            Tuple.Create("Fit, 2 weights for 3 points", "w", false, (Action)(() => Safe.Fit(x3, x3, 1, y2))),
            Tuple.Create("Fit, degree 101 through 200 points", "degree", false, (Action)(() => Safe.Fit(many, many, 101))),
            Tuple.Create("Fit, degree -1", "degree", false, (Action)(() => Safe.Fit(x3, x3, -1))),
            Tuple.Create("Fit, degree 3 through 3 points", "x", false, (Action)(() => Safe.Fit(x3, x3, 3))),
            Tuple.Create("Fit, a NaN abscissa", "x", false, (Action)(() => Safe.Fit(nan, x3, 1))),
            Tuple.Create("Fit, a NaN ordinate", "y", false, (Action)(() => Safe.Fit(x3, nan, 1))),
            Tuple.Create("Fit, an infinite weight", "w", false, (Action)(() => Safe.Fit(x3, x3, 1, infinite))),
            Tuple.Create("FitResult.Evaluate(null)", "x", true, (Action)(() => fit.Evaluate(null))),
        };
        var failures = table.Where(t => !Refused(t.Item4, t.Item2, t.Item3)).Select(t => t.Item1).ToList();
        if (!inputs.SelectMany(i => i.Select(Hex)).SequenceEqual(before)) failures.Add("an input changed");
        return Report(failures);
    }

    // A singular system or fit: InvalidOperationException with velkora_c's text.
    static bool SingularThrows()
    {
        double[] same = { 5, 5, 5 }, line = { 1, 2, 3 }, alone = { 0, 1, 0 };
        var table = new[] {
            Tuple.Create("Solve", (Action)(() => Safe.Solve(new double[,] { { 1, 2 }, { 2, 4 } }, new double[] { 1, 1 }))),
            Tuple.Create("PolyFit through one abscissa", (Action)(() => Safe.PolyFit(same, line, 1))),
            Tuple.Create("Fit through one abscissa", (Action)(() => Safe.Fit(same, line, 1))),
            Tuple.Create("Fit with one point of non-zero weight", (Action)(() => Safe.Fit(line, line, 1, alone, true))),
        };
        return Report(table.Where(t => {
            Exception e = Thrown(t.Item2);
            return !(e is InvalidOperationException) || e.Message != Native.Message(Status.Singular);
        }).Select(t => t.Item1));
    }

    // The statuses no check of Safe anticipates (the allocation failure needs
    // matrices larger than .NET allocates): their exceptions.
    static bool StatusesThrow()
    {
        Exception memory = Thrown(() => Safe.Check(Status.NoMemory));
        ArgumentException invalid = Thrown(() => Safe.Check(Status.InvalidArgument)) as ArgumentException;
        return memory is OutOfMemoryException && memory.Message == "There is no memory !!!" &&
               invalid != null && invalid.ParamName == null && Thrown(() => Safe.Check(Status.Ok)) == null;
    }

    static bool WholeArrays()
    {
        double[] a = { 4, -2, 1, 3, 5, 2, -1, 0.5, 6 }, b = { 1, 0.25, -3, 2, 7, 0.5 }, x = new double[6];
        bool same = Native.velkora_solve_many(3, a, 2, b, x) == Status.Ok;
        for (int j = 0; j < 2 && same; ++j)
        {
            double[] column = { b[j], b[2 + j], b[4 + j] }, one = new double[3];
            same = Native.velkora_solve(3, a, column, one) == Status.Ok &&
                   Enumerable.Range(0, 3).All(i => Hex(one[i]) == Hex(x[2 * i + j]));
        }
        double[] values = { 2.5, -2.5, 2.6, double.NaN, 1e300 };
        int[] rounded = new int[values.Length];
        same = same && Native.velkora_round_array(values.Length, values, rounded) == Status.Ok;
        for (int i = 0; i < values.Length && same; ++i)
        {
            int one;
            same = Native.velkora_round(values[i], out one) == Status.Ok && one == rounded[i];
        }
        return same;
    }

    static int Main(string[] args)
    {
        string[] lines = File.ReadAllLines(args[0]).Where(l => l.Length > 0 && l[0] != '#').ToArray();
        double d = -7;
        double[] x = { -7, -7 };
        var checks = new[] {
            Tuple.Create("every case has the status and bits of the C++ entry points", lines.Length > 40 && lines.All(Run)),
            Tuple.Create("a singular system is Status.Singular, x untouched",
                         Native.velkora_solve(2, new double[] { 1, 2, 2, 4 }, new double[] { 1, 1 }, x) == Status.Singular &&
                         x[0] == -7 && x[1] == -7),
            Tuple.Create("the allocation failure is Status.NoMemory with its text, nothing written",
                         Native.velkora_det(IntPtr.Size == 4 ? 20000 : 1 << 20, new double[4], out d) == Status.NoMemory &&
                         Native.Message(Status.NoMemory) == "There is no memory !!!"),
            Tuple.Create("a null array is Status.InvalidArgument", Native.velkora_det(2, null, out d) == Status.InvalidArgument),
            Tuple.Create("velkora_solve_many: each column as velkora_solve gives it; velkora_round_array as velkora_round",
                         WholeArrays()),
            Tuple.Create("velkora_version() is the project's version", Native.velkora_version() == int.Parse(args[1])),
            Tuple.Create("velkora_fit, centred: 3x^2 - 2x + 1 at x = 2000..2010, its summary where C put it, its covariance; " +
                         "velkora_fit_evaluate gives the ordinates back", CentredFit()),
            Tuple.Create("velkora_fit, precise, weighted: a point of weight 0 left out, one degree of freedom fewer",
                         PreciseWeightedFit()),
            Tuple.Create("velkora_fit, weights of -1/2 and no summary: the coefficients, four times the covariance",
                         HalfWeightsWithoutSummary()),
            Tuple.Create("velkora_fit: one abscissa for a line is Status.Singular, a NaN ordinate Status.InvalidArgument; " +
                         "velkora_fit_evaluate: a scale of 0 Status.InvalidArgument; nothing written", FitRefusals()),
            Tuple.Create("Safe's methods have the bits of the raw calls, double[,] passed row-major as it is",
                         SafeHasTheRawBits()),
            Tuple.Create("Safe refuses every wrong length, shape, degree, null and non-finite value before the call, " +
                         "naming the argument; the inputs untouched", WrongArgumentsRefused()),
            Tuple.Create("Safe: a singular system or fit is InvalidOperationException", SingularThrows()),
            Tuple.Create("Safe: Status.NoMemory is OutOfMemoryException, Status.InvalidArgument an ArgumentException " +
                         "naming no argument", StatusesThrow()),
        };
        foreach (var c in checks) Console.WriteLine((c.Item2 ? "ok     " : "FAILED ") + c.Item1);
        int failed = checks.Count(c => !c.Item2);
        Console.WriteLine("{0} passed, {1} failed", checks.Length - failed, failed);
        return failed == 0 ? 0 : 1;
    }
}
