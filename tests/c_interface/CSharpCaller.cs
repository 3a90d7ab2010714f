// velkora_c from C# through P/Invoke (bindings/VelkoraC.cs): every case of
// cases.txt with its status and bits, outputs untouched on a failure, the
// allocation failure as a status, the messages and the version; the accurate
// fit in both modes, with and without weights, its summary and covariance,
// and its polynomial evaluated in the centred variable.
//   csharp_caller.exe CASES VERSION     "N passed, N failed"
using System;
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
            Tuple.Create("velkora_version() is the project's version", Native.velkora_version() == int.Parse(args[1])),
            Tuple.Create("velkora_fit, centred: 3x^2 - 2x + 1 at x = 2000..2010, its summary where C put it, its covariance; " +
                         "velkora_fit_evaluate gives the ordinates back", CentredFit()),
            Tuple.Create("velkora_fit, precise, weighted: a point of weight 0 left out, one degree of freedom fewer",
                         PreciseWeightedFit()),
            Tuple.Create("velkora_fit, weights of -1/2 and no summary: the coefficients, four times the covariance",
                         HalfWeightsWithoutSummary()),
            Tuple.Create("velkora_fit: one abscissa for a line is Status.Singular, a NaN ordinate Status.InvalidArgument; " +
                         "velkora_fit_evaluate: a scale of 0 Status.InvalidArgument; nothing written", FitRefusals()),
        };
        foreach (var c in checks) Console.WriteLine((c.Item2 ? "ok     " : "FAILED ") + c.Item1);
        int failed = checks.Count(c => !c.Item2);
        Console.WriteLine("{0} passed, {1} failed", checks.Length - failed, failed);
        return failed == 0 ? 0 : 1;
    }
}
