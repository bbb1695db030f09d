// Text that UTF-8 and C strings cannot carry as it stands, and handlers that throw.
namespace Nkb.Tests
{
    static class NativeTextTests
    {
        [Test]
        static void AwkwardEngineTextArrivesWhole()
        {
            var cases = new[]
            {
                new { Name = "null", Text = (string)null, Start = 0, End = 0, Expected = "", ExpectedStart = 0, ExpectedEnd = 0 },
                new { Name = "lone surrogate", Text = "a\uD800b", Start = 3, End = 3, Expected = "a\uFFFDb", ExpectedStart = 3, ExpectedEnd = 3 },
                new { Name = "embedded NULs", Text = "ab\0c\0d", Start = 4, End = 6, Expected = "abcd", ExpectedStart = 3, ExpectedEnd = 4 },
                new { Name = "NUL after the selection", Text = "ab\0", Start = 1, End = 2, Expected = "ab", ExpectedStart = 1, ExpectedEnd = 2 },
                new { Name = "caret inside a surrogate pair", Text = "a\uD83D\uDE00b", Start = 2, End = 2, Expected = "a\uD83D\uDE00b", ExpectedStart = 1, ExpectedEnd = 1 },
                new { Name = "selection from inside a surrogate pair", Text = "a\uD83D\uDE00b", Start = 2, End = 4, Expected = "a\uD83D\uDE00b", ExpectedStart = 1, ExpectedEnd = 4 },
            };
            foreach (var c in cases)
            {
                SimulatedDevice.Reset();
                using (Session.Start())
                {
                    NativeKeyboardBridge.ShowKeyboard(c.Text, c.Start, c.End, new KeyboardConfiguration());
                    SimulatedDevice.Advance(Session.SettleSeconds);
                    ViewSnapshot view = Session.View();
                    Check.Equal(c.Expected, view.Text, c.Name + ": text");
                    Check.Equal(c.ExpectedStart, view.SelectionStart, c.Name + ": selection start");
                    Check.Equal(c.ExpectedEnd, view.SelectionEnd, c.Name + ": selection end");

                    NativeKeyboardBridge.UpdateTextEdit("", 0, 0);
                    SimulatedDevice.Advance(0.2);
                    NativeKeyboardBridge.UpdateTextEdit(c.Text, c.Start, c.End);
                    SimulatedDevice.Advance(0.2);
                    view = Session.View();
                    Check.Equal(c.Expected, view.Text, c.Name + ": text after an engine update");
                    Check.Equal(c.ExpectedStart, view.SelectionStart, c.Name + ": selection start after an engine update");
                    Check.Equal(c.ExpectedEnd, view.SelectionEnd, c.Name + ": selection end after an engine update");
                }
            }
        }

        // A malformed configuration gives the defaults; one with a lone surrogate in a rule still
        // parses, so its other settings hold.
        [Test]
        static void ConfigurationTextThatIsNotQuiteRight()
        {
            using (Session.Start())
            {
                NativeKeyboardBridge.ShowKeyboard("", 0, 0, "{\"keyboardType\": 4");
                SimulatedDevice.Advance(Session.SettleSeconds);
                Check.Equal(0, Session.View().KeyboardType, "malformed JSON: default keyboard");

                var rules = new CustomRuleSet().Add(CharacterAction.Block,
                    CharacterCondition.CharacterInString("x\uDC00"));
                Session.Show("", new KeyboardConfiguration
                {
                    KeyboardType = KeyboardType.NumberPad,
                    CharacterValidation = CharacterValidation.Custom,
                    CustomRules = rules,
                });
                Check.Equal(4, Session.View().KeyboardType, "the configuration still parses");
                SimulatedDevice.Type("xyz");
                Check.Equal("yz", Session.View().Text, "the rule set still applies");
            }
        }

        [Test]
        static void AThrowingHandlerReachesNeitherNativeCodeNorTheOtherHandlers()
        {
            System.Action<string, int, int> thrower = (text, start, end) =>
            {
                throw new System.InvalidOperationException("script bug");
            };
            // Subscribed before the recorder, so the recorder hears the edits only if a throw
            // does not end the event's dispatch.
            NativeKeyboardBridge.TextEditUpdated += thrower;
            try
            {
                using (CallbackRecorder recorder = Session.Start())
                {
                    Session.Show("", new KeyboardConfiguration());
                    SimulatedDevice.Type("ok");
                    Check.Equal("ok", recorder.LastTextEdit.Text, "the other handler hears every edit");
                    Check.Equal(2, recorder.Failures.Count, "each throw is reported");
                    Check.Equal("script bug", recorder.Failures[0].Message, "the handler's own exception");
                }
            }
            finally
            {
                NativeKeyboardBridge.TextEditUpdated -= thrower;
            }
        }
    }
}
