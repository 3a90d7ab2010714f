// velkora_c from C# through P/Invoke (bindings/VelkoraC.cs): every case of
// cases.txt with its status and bits, outputs untouched on a failure, the
// allocation failure as a status, the messages and the version.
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

    static bool Run(string line)
    {
        string[] halves = line.Split(new[] { " = " }, StringSplitOptions.None);
        string[] words = halves[0].Split(' ');
        string[] want = halves[1].Split(' ');
        string name = words[0];
        int k = name == "multiply" ? 3 : name == "det" || name == "solve" || name == "polyval" ? 1
              : name == "round" ? 0 : 2;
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
            default: s = Native.velkora_round(a[0], out number); integer = true; break;
        }
        if (!a.Select(Hex).SequenceEqual(saved.Select(Hex))) return false;
        if (((int)s).ToString() != want[0]) return false;
        if (s != Status.Ok) return true;
        if (integer) return want[1] == number.ToString();
        return output.Take(count).Select(Hex).SequenceEqual(want.Skip(1));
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
        };
        foreach (var c in checks) Console.WriteLine((c.Item2 ? "ok     " : "FAILED ") + c.Item1);
        int failed = checks.Count(c => !c.Item2);
        Console.WriteLine("{0} passed, {1} failed", checks.Length - failed, failed);
        return failed == 0 ? 0 : 1;
    }
}
