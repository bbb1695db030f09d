// The typed configuration: each setting, written by C#, takes effect in the native bridge.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;

namespace Nkb.Tests
{
    static class ConfigurationTests
    {
        sealed class TraitCase
        {
            public string Name;
            public KeyboardConfiguration Configuration;
            public Func<ViewSnapshot, object> Read;
            public object Expected;
        }

        static TraitCase Trait(string name, KeyboardConfiguration configuration,
            Func<ViewSnapshot, object> read, object expected)
        {
            return new TraitCase { Name = name, Configuration = configuration, Read = read, Expected = expected };
        }

        // The traits are the platform's values, which differ from the configuration's codes.
        [Test]
        static void SettingsReachTheFocusedInput()
        {
            var cases = new[]
            {
                Trait("default keyboard", new KeyboardConfiguration(), v => v.KeyboardType, 0),
                Trait("decimal pad", new KeyboardConfiguration { KeyboardType = KeyboardType.DecimalPad }, v => v.KeyboardType, 8),
                Trait("e-mail keyboard", new KeyboardConfiguration { KeyboardType = KeyboardType.EmailAddress }, v => v.KeyboardType, 7),
                Trait("numbers and punctuation", new KeyboardConfiguration { KeyboardType = KeyboardType.NumbersAndPunctuation }, v => v.KeyboardType, 2),
                Trait("no autocorrection", new KeyboardConfiguration(), v => v.AutocorrectionType, 1),
                Trait("autocorrection", new KeyboardConfiguration { Autocorrection = true }, v => v.AutocorrectionType, 2),
                Trait("all characters", new KeyboardConfiguration { AutocapitalizationType = AutocapitalizationType.Characters }, v => v.AutocapitalizationType, 3),
                Trait("words", new KeyboardConfiguration { AutocapitalizationType = AutocapitalizationType.Words }, v => v.AutocapitalizationType, 1),
                Trait("sentences", new KeyboardConfiguration { AutocapitalizationType = AutocapitalizationType.Sentences }, v => v.AutocapitalizationType, 2),
                Trait("Done key", new KeyboardConfiguration(), v => v.ReturnKeyType, 9),
                Trait("Next key", new KeyboardConfiguration { HasNext = true }, v => v.ReturnKeyType, 4),
                Trait("Go key", new KeyboardConfiguration { ReturnKeyType = ReturnKeyType.Go }, v => v.ReturnKeyType, 1),
                Trait("Send key", new KeyboardConfiguration { ReturnKeyType = ReturnKeyType.Send }, v => v.ReturnKeyType, 7),
                Trait("Search key", new KeyboardConfiguration { ReturnKeyType = ReturnKeyType.Search }, v => v.ReturnKeyType, 6),
                Trait("plain entry", new KeyboardConfiguration(), v => v.SecureTextEntry, false),
                Trait("secure entry", new KeyboardConfiguration { Secure = true }, v => v.SecureTextEntry, true),
                Trait("single line", new KeyboardConfiguration(), v => v.Kind, "singleLine"),
                Trait("multi-line submit", new KeyboardConfiguration { LineType = LineType.MultiLineSubmit }, v => v.Kind, "multiline"),
                Trait("one-time code", new KeyboardConfiguration { AutofillType = AutofillType.OneTimeCode }, v => v.AutofillType, 4L),
                Trait("telephone number", new KeyboardConfiguration { AutofillType = AutofillType.TelephoneNumber }, v => v.AutofillType, 18L),
                Trait("no label", new KeyboardConfiguration(), v => v.Label, null),
                Trait("label", new KeyboardConfiguration { Label = "E-mail \"work\" address" }, v => v.Label, "E-mail \"work\" address"),
                Trait("placeholder", new KeyboardConfiguration { Placeholder = "name@example.com" }, v => v.Placeholder, "name@example.com"),
                Trait("secure field's label", new KeyboardConfiguration { Secure = true, Label = "Password" }, v => v.Label, "Password"),
            };
            foreach (TraitCase c in cases)
            {
                SimulatedDevice.Reset();
                using (Session.Start())
                {
                    Session.Show("", c.Configuration);
                    ViewSnapshot view = Session.View();
                    Check.True(view.FirstResponder, c.Name + ": the input has the focus");
                    Check.Equal(c.Expected, c.Read(view), c.Name);
                }
            }
        }

        [Test]
        static void EveryValidationModeFiltersWhatIsTyped()
        {
            var cases = new[]
            {
                new { Mode = CharacterValidation.None, Typed = "a-1 ,", Expected = "a-1 ," },
                new { Mode = CharacterValidation.Integer, Typed = "12-3", Expected = "123" },
                new { Mode = CharacterValidation.Decimal, Typed = "1,5.2", Expected = "1,52" },
                new { Mode = CharacterValidation.Alphanumeric, Typed = "a-b c1", Expected = "abc1" },
                new { Mode = CharacterValidation.Name, Typed = "john o'neil", Expected = "John O'neil" },
                new { Mode = CharacterValidation.EmailAddress, Typed = "a..b@@c", Expected = "a.b@c" },
                new { Mode = CharacterValidation.IPAddress, Typed = "1234.5", Expected = "123.5" },
                new { Mode = CharacterValidation.Sentence, Typed = "hello. world", Expected = "Hello. World" },
                new { Mode = CharacterValidation.Custom, Typed = "any 1", Expected = "any 1" },
                new { Mode = CharacterValidation.DecimalPoint, Typed = "1,5", Expected = "1.5" },
            };
            foreach (var c in cases)
            {
                SimulatedDevice.Reset();
                using (CallbackRecorder recorder = Session.Start())
                {
                    Session.Show("", new KeyboardConfiguration { CharacterValidation = c.Mode });
                    SimulatedDevice.Type(c.Typed);
                    Check.Equal(c.Expected, Session.View().Text, c.Mode + " in the input");
                    Check.Equal(c.Expected, recorder.LastTextEdit.Text, c.Mode + " sent to the engine");
                }
            }
        }

        [Test]
        static void CharacterLimitCountsCodeUnits()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                // The limit holds only while emojis are not allowed.
                Session.Show("", new KeyboardConfiguration { CharacterLimit = 4 });
                SimulatedDevice.Type("ab𠀀cd");
                Check.Equal("ab𠀀", Session.View().Text, "a character beyond U+FFFF takes two of the four");
                Check.Equal("ab𠀀", recorder.LastTextEdit.Text, "the engine agrees");
            }
        }

        // The JSON carries every key by the name the bridge reads, and the rule set as a text
        // inside a string. Numbers keep the invariant form whatever the game's culture.
        [Test]
        static void JsonCarriesEveryKeyInAnyCulture()
        {
            CultureInfo previous = Thread.CurrentThread.CurrentCulture;
            var odd = (CultureInfo)CultureInfo.InvariantCulture.Clone();
            odd.NumberFormat.NegativeSign = "~";
            Thread.CurrentThread.CurrentCulture = odd;
            try
            {
                var rules = new CustomRuleSet { OtherCharacterAction = CharacterAction.Replace, OtherCharacterActionIntValue = -1 };
                rules.Add(CharacterAction.Block, CharacterCondition.CharacterInString("\"\\\n é😀"),
                    CharacterCondition.OccurrencesGreaterOrEqual(2));
                var configuration = new KeyboardConfiguration
                {
                    KeyboardType = KeyboardType.URL,
                    CharacterValidation = CharacterValidation.Custom,
                    LineType = LineType.MultiLineNewline,
                    AutocapitalizationType = AutocapitalizationType.Words,
                    AutofillType = AutofillType.PostalCode,
                    ReturnKeyType = ReturnKeyType.Search,
                    Autocorrection = true,
                    Secure = true,
                    RichTextEditing = true,
                    EmojisAllowed = true,
                    HasNext = true,
                    CharacterLimit = -7,
                    CustomRules = rules,
                };
                var json = Json.Object(JsonReader.Parse(configuration.ToJson()));
                var expected = new Dictionary<string, object>
                {
                    { "keyboardType", 3.0 }, { "characterValidation", 8.0 }, { "lineType", 2.0 },
                    { "autocapitalizationType", 2.0 }, { "autofillType", 17.0 }, { "returnKeyType", 3.0 },
                    { "autocorrection", true }, { "secure", true }, { "richTextEditing", true },
                    { "emojisAllowed", true }, { "hasNext", true }, { "characterLimit", -7.0 },
                };
                foreach (KeyValuePair<string, object> key in expected)
                {
                    Check.True(json.ContainsKey(key.Key), "key " + key.Key + " written");
                    Check.Equal(key.Value, json[key.Key], key.Key);
                }

                var nested = json["characterValidatorJSON"] as string;
                Check.True(nested != null, "the rule set is a string");
                var ruleSet = Json.Object(JsonReader.Parse(nested));
                Check.Equal((object)4.0, ruleSet["otherCharacterAction"], "otherCharacterAction");
                Check.Equal((object)(-1.0), ruleSet["otherCharacterActionIntValue"], "otherCharacterActionIntValue");
                var rule = Json.Object(((List<object>)ruleSet["rules"])[0]);
                Check.Equal((object)1.0, rule["action"], "action");
                Check.Equal((object)0.0, rule["actionIntValue"], "actionIntValue");
                var conditions = (List<object>)rule["conditions"];
                var inString = Json.Object(conditions[0]);
                Check.Equal((object)7.0, inString["conditionOperator"], "conditionOperator");
                Check.Equal((object)"\"\\\n é😀", inString["conditionStringValue"], "conditionStringValue");
                var occurrences = Json.Object(conditions[1]);
                Check.Equal((object)18.0, occurrences["conditionOperator"], "occurrence operator");
                Check.Equal((object)0.0, occurrences["conditionIntValue1"], "occurrences ignore value 1");
                Check.Equal((object)2.0, occurrences["conditionIntValue2"], "the count goes in value 2");
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = previous;
            }
        }

        [Test]
        static void NoCustomRulesLeavesTheKeyOut()
        {
            var json = Json.Object(JsonReader.Parse(new KeyboardConfiguration().ToJson()));
            Check.True(!json.ContainsKey("characterValidatorJSON"), "no rule set, no key");
            Check.Equal(12, json.Count, "the other twelve keys are written");
        }
    }
}
