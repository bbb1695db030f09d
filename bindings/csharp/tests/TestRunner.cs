// Runs every [Test] method of this assembly on a fresh simulated device and prints
// "N passed, N failed" last. Exits non-zero when a test fails or none ran.
// Usage: mono NkbBindingTests.exe [name-filter]
using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;

namespace Nkb.Tests
{
    [AttributeUsage(AttributeTargets.Method)]
    sealed class TestAttribute : Attribute
    {
    }

    sealed class TestFailure : Exception
    {
        public TestFailure(string message) : base(message)
        {
        }
    }

    static class Check
    {
        public static void Equal<T>(T expected, T actual, string what)
        {
            if (!EqualityComparer<T>.Default.Equals(expected, actual))
            {
                throw new TestFailure(what + ": expected " + Show(expected) + ", got " + Show(actual));
            }
        }

        public static void True(bool condition, string what)
        {
            if (!condition) throw new TestFailure(what);
        }

        public static void Sequence<T>(IEnumerable<T> expected, IEnumerable<T> actual, string what)
        {
            T[] want = expected.ToArray();
            T[] got = actual.ToArray();
            if (!want.SequenceEqual(got))
            {
                throw new TestFailure(what + ": expected [" + string.Join(", ", want.Select(Show)) +
                    "], got [" + string.Join(", ", got.Select(Show)) + "]");
            }
        }

        // Strings are shown with their non-ASCII code units spelled out, so that a wrong
        // surrogate or a U+FFFD is visible in the message.
        static string Show<T>(T value)
        {
            if (value == null) return "null";
            string text = value as string;
            if (text == null) return value.ToString();
            var shown = new System.Text.StringBuilder("\"");
            foreach (char c in text)
            {
                if (c >= ' ' && c < 0x7F) shown.Append(c);
                else shown.Append("\\u").Append(((int)c).ToString("X4"));
            }
            return shown.Append('"').ToString();
        }
    }

    static class Json
    {
        public static Dictionary<string, object> Object(object value)
        {
            var members = value as Dictionary<string, object>;
            if (members == null) throw new TestFailure("expected a JSON object, got " + value);
            return members;
        }
    }

    static class TestRunner
    {
        static int Main(string[] args)
        {
            string filter = args.Length > 0 ? args[0] : null;
            int passed = 0;
            int failed = 0;
            foreach (MethodInfo test in DiscoverTests(filter))
            {
                string name = test.DeclaringType.Name + "." + test.Name;
                try
                {
                    SimulatedDevice.Reset();
                    test.Invoke(null, null);
                    passed++;
                    Console.WriteLine("[ PASS ] " + name);
                }
                catch (TargetInvocationException wrapped)
                {
                    failed++;
                    Exception cause = wrapped.InnerException;
                    Console.WriteLine("[ FAIL ] " + name + ": " +
                        (cause is TestFailure ? cause.Message : cause.ToString()));
                }
            }
            SimulatedDevice.Reset();
            Console.WriteLine(passed + " passed, " + failed + " failed");
            return failed == 0 && passed > 0 ? 0 : 1;
        }

        static IEnumerable<MethodInfo> DiscoverTests(string filter)
        {
            return typeof(TestRunner).Assembly.GetTypes()
                .SelectMany(type => type.GetMethods(BindingFlags.Static | BindingFlags.Public |
                    BindingFlags.NonPublic))
                .Where(method => method.GetCustomAttributes(typeof(TestAttribute), false).Length > 0)
                .Where(method => filter == null ||
                    (method.DeclaringType.Name + "." + method.Name).Contains(filter))
                .OrderBy(method => method.DeclaringType.Name, StringComparer.Ordinal)
                .ThenBy(method => method.Name, StringComparer.Ordinal);
        }
    }
}
