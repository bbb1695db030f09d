// Custom character rules built in C# and applied by the native bridge as the user types.
namespace Nkb.Tests
{
    static class CustomRuleTests
    {
        static string TypeWithRules(CustomRuleSet rules, string typed)
        {
            SimulatedDevice.Reset();
            using (CallbackRecorder recorder = Session.Start())
            {
                Session.Show("", new KeyboardConfiguration
                {
                    CharacterValidation = CharacterValidation.Custom,
                    EmojisAllowed = true,
                    CustomRules = rules,
                });
                SimulatedDevice.Type(typed);
                string text = Session.View().Text;
                Check.Equal(text, recorder.LastTextEdit == null ? "" : recorder.LastTextEdit.Text,
                    "the engine's text matches the input");
                return text;
            }
        }

        [Test]
        static void ARuleSetForAProductCode()
        {
            // Letters upper-cased, digits kept, one full stop, underscores turned into
            // hyphens, everything else dropped. The whole text is validated again after every
            // edit, so the rules let their own output through: capitals and hyphens.
            var rules = new CustomRuleSet { OtherCharacterAction = CharacterAction.Block }
                .Add(CharacterAction.ToUpperCase, CharacterCondition.CharacterInRangeInclusive('a', 'z'))
                .Add(CharacterAction.Allow, CharacterCondition.CharacterInRangeInclusive('A', 'Z'))
                .Add(CharacterAction.Allow, CharacterCondition.CharacterInRangeInclusive('0', '9'))
                .Add(CharacterAction.Allow, CharacterCondition.CharacterEqual('-'))
                .Add(CharacterAction.Block, CharacterCondition.CharacterEqual('.'),
                    CharacterCondition.OccurrencesGreaterOrEqual(1))
                .Add(CharacterAction.Allow, CharacterCondition.CharacterEqual('.'))
                .Add(CharacterRule.Replace('-', CharacterCondition.CharacterInString("_")));
            Check.Equal("AB1.2C-", TypeWithRules(rules, "ab1.2.c_!"), "product code");
        }

        [Test]
        static void EachKindOfRule()
        {
            var cases = new[]
            {
                new
                {
                    Name = "no doubled characters",
                    Rules = new CustomRuleSet().Add(CharacterAction.Block, CharacterCondition.SameAsPrevious()),
                    Typed = "aabbcca",
                    Expected = "abca",
                },
                new
                {
                    Name = "no leading zero",
                    Rules = new CustomRuleSet().Add(CharacterAction.Block, CharacterCondition.PositionEqual(0),
                        CharacterCondition.CharacterEqual('0')),
                    Typed = "007",
                    Expected = "7",
                },
                new
                {
                    Name = "positions 3 to 5 upper-cased",
                    Rules = new CustomRuleSet().Add(CharacterAction.ToUpperCase,
                        CharacterCondition.PositionInRangeExclusive(2, 6)),
                    Typed = "abcdefgh",
                    Expected = "abcDEFgh",
                },
                new
                {
                    Name = "both halves of a surrogate pair blocked",
                    Rules = new CustomRuleSet().Add(CharacterAction.Block,
                        CharacterCondition.CharacterInRangeInclusive('\uD800', '\uDFFF')),
                    Typed = "a😀b",
                    Expected = "ab",
                },
                new
                {
                    Name = "non-Latin letters replaced",
                    Rules = new CustomRuleSet().Add(CharacterRule.Replace('?', CharacterCondition.CharacterInString("äöü"))),
                    Typed = "bär",
                    Expected = "b?r",
                },
                new
                {
                    Name = "a rule without conditions never matches",
                    Rules = new CustomRuleSet().Add(new CharacterRule(CharacterAction.Block)),
                    Typed = "abc",
                    Expected = "abc",
                },
                new
                {
                    Name = "the first matching rule decides",
                    Rules = new CustomRuleSet()
                        .Add(CharacterAction.ToLowerCase, CharacterCondition.CharacterEqual('A'))
                        .Add(CharacterAction.Block, CharacterCondition.CharacterEqual('A')),
                    Typed = "AB",
                    Expected = "aB",
                },
                new
                {
                    Name = "other characters replaced",
                    Rules = new CustomRuleSet { OtherCharacterAction = CharacterAction.Replace, OtherCharacterActionIntValue = '*' }
                        .Add(CharacterAction.Allow, CharacterCondition.CharacterLess('0')),
                    Typed = "a b",
                    Expected = "* *",
                },
            };
            foreach (var c in cases) Check.Equal(c.Expected, TypeWithRules(c.Rules, c.Typed), c.Name);
        }

        [Test]
        static void TheNextShowRequestReplacesTheRuleSet()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                var digitsBlocked = new CustomRuleSet().Add(CharacterAction.Block,
                    CharacterCondition.CharacterInRangeInclusive('0', '9'));
                Session.Show("", new KeyboardConfiguration
                {
                    CharacterValidation = CharacterValidation.Custom,
                    CustomRules = digitsBlocked,
                });
                SimulatedDevice.Type("a1");
                Check.Equal("a", recorder.LastTextEdit.Text, "digits blocked by the first rule set");
                Session.Hide();

                Session.Show("a", new KeyboardConfiguration { CharacterValidation = CharacterValidation.Custom });
                SimulatedDevice.Type("2");
                Check.Equal("a2", recorder.LastTextEdit.Text, "no rule set, nothing blocked");
            }
        }
    }
}
