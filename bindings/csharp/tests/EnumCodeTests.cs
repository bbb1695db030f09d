// The binding's enums carry the codes of the C header's enums: every C# member has the value of
// the nkb.h constant of the same name, and every constant has its C# member. The header is read
// from the source tree at test time, so neither side can drift without this failing.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Runtime.CompilerServices;
using System.Text;
using System.Text.RegularExpressions;

namespace Nkb.Tests
{
    static class EnumCodeTests
    {
        // Each C# enum with the prefix of its constants in nkb.h.
        static readonly Dictionary<Type, string> Prefixes = new Dictionary<Type, string>
        {
            { typeof(KeyboardType), "NKB_KEYBOARD_TYPE_" },
            { typeof(CharacterValidation), "NKB_VALIDATION_" },
            { typeof(LineType), "NKB_LINE_TYPE_" },
            { typeof(AutocapitalizationType), "NKB_AUTOCAPITALIZATION_" },
            { typeof(ReturnKeyType), "NKB_RETURN_KEY_" },
            { typeof(AutofillType), "NKB_AUTOFILL_" },
            { typeof(CharacterAction), "NKB_ACTION_" },
            { typeof(ConditionOperator), "NKB_CONDITION_" },
        };

        // The one member that C# names otherwise than the header.
        static readonly Dictionary<string, string> Spellings = new Dictionary<string, string>
        {
            { "AutocapitalizationType.Characters", "NKB_AUTOCAPITALIZATION_ALL_CHARACTERS" },
        };

        [Test]
        static void EveryMemberHasTheCodeOfItsHeaderConstant()
        {
            Dictionary<string, long> header = HeaderConstants();
            foreach (KeyValuePair<Type, string> e in Prefixes)
            {
                foreach (string member in Enum.GetNames(e.Key))
                {
                    string constant = ConstantFor(e.Key, member, e.Value);
                    Check.True(header.ContainsKey(constant), e.Key.Name + "." + member + ": nkb.h has " + constant);
                    long code = Convert.ToInt64(Enum.Parse(e.Key, member));
                    Check.Equal(header[constant], code, e.Key.Name + "." + member);
                }
            }
        }

        [Test]
        static void EveryHeaderConstantHasAMember()
        {
            Dictionary<string, long> header = HeaderConstants();
            foreach (KeyValuePair<Type, string> e in Prefixes)
            {
                var named = new HashSet<string>(Enum.GetNames(e.Key).Select(m => ConstantFor(e.Key, m, e.Value)));
                foreach (string constant in header.Keys.Where(k => k.StartsWith(e.Value, StringComparison.Ordinal)))
                {
                    Check.True(named.Contains(constant), constant + " has a member in " + e.Key.Name);
                }
            }
        }

        static string ConstantFor(Type type, string member, string prefix)
        {
            string spelled;
            if (Spellings.TryGetValue(type.Name + "." + member, out spelled)) return spelled;
            return prefix + UpperSnakeCase(member);
        }

        // "IPAddress" -> "IP_ADDRESS", "StreetAddressLine1" -> "STREET_ADDRESS_LINE1".
        static string UpperSnakeCase(string name)
        {
            var snake = new StringBuilder();
            for (int i = 0; i < name.Length; i++)
            {
                char c = name[i];
                bool wordStart = i > 0 && char.IsUpper(c) &&
                    (!char.IsUpper(name[i - 1]) || (i + 1 < name.Length && char.IsLower(name[i + 1])));
                if (wordStart) snake.Append('_');
                snake.Append(char.ToUpperInvariant(c));
            }
            return snake.ToString();
        }

        // The NKB_ enumerators of nkb.h with their values.
        static Dictionary<string, long> HeaderConstants()
        {
            string text = File.ReadAllText(HeaderPath());
            var constants = new Dictionary<string, long>();
            foreach (Match m in Regex.Matches(text, @"^\s*(NKB_[A-Z0-9_]+)\s*=\s*(-?[0-9]+)\s*,?", RegexOptions.Multiline))
            {
                constants.Add(m.Groups[1].Value, long.Parse(m.Groups[2].Value));
            }
            Check.True(constants.Count > 0, "nkb.h defines enumerators");
            return constants;
        }

        // nkb.h in the source tree that this file belongs to.
        static string HeaderPath([CallerFilePath] string thisFile = "")
        {
            string root = Path.GetFullPath(Path.Combine(Path.GetDirectoryName(thisFile), "..", "..", ".."));
            foreach (string candidate in new[] { "include/nkb/nkb.h", "keyboard/engine/api/include/nkb/nkb.h" })
            {
                string path = Path.Combine(root, candidate);
                if (File.Exists(path)) return path;
            }
            throw new TestFailure("nkb.h is not under " + root);
        }
    }
}
