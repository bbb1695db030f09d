// Edits relayed as deltas, which the game applies to its own copy of the field's text.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Nkb.Tests
{
    static class DeltaTests
    {
        [Test]
        static void AGameApplyingDeltasHoldsTheFieldsText()
        {
            var deltas = new List<string>();
            string copy = "";
            Action<int, int, string, int, int> apply = (start, end, replacement, from, to) =>
            {
                deltas.Add(start + " " + end + " " + replacement + " " + from + " " + to);
                copy = NativeKeyboardBridge.ApplyTextEditDelta(copy, start, end, replacement);
            };
            NativeKeyboardBridge.TextEditDeltaReceived += apply;
            try
            {
                using (CallbackRecorder recorder = Session.Start())
                {
                    NativeKeyboardBridge.RelayTextEditsAsDeltas(true);
                    copy = "héllo 😀";
                    Session.Show(copy, new KeyboardConfiguration());
                    SimulatedDevice.Type("ab");
                    SimulatedDevice.Select(1, 1);
                    SimulatedDevice.Type("X");
                    SimulatedDevice.PressDelete();
                    SimulatedDevice.SetMarkedText("にほ", 2, 2);
                    SimulatedDevice.UnmarkText();
                    Check.Sequence(new[]
                    {
                        "8 8 a 9 9", "9 9 b 10 10", "1 1 X 2 2", "1 2  1 1", "1 1 にほ 3 3",
                        "0 0  3 3",
                    }, deltas, "each edit as the range it replaced, an emoji counting 2 units");
                    Check.Equal(Session.View().Text, copy, "the copy is the field's text");

                    // The validator's own change reaches the game within the delta.
                    copy = "";
                    deltas.Clear();
                    Session.Show(copy, new KeyboardConfiguration
                    {
                        CharacterValidation = CharacterValidation.Name,
                    });
                    SimulatedDevice.Type("an");
                    Check.Sequence(new[] { "0 0 A 1 1", "1 1 n 2 2" }, deltas,
                        "the capital the validator made");
                    Check.Equal("An", copy, "the copy holds the validated text");
                    Check.Equal(0, recorder.Events.Count(e => e.StartsWith("text ")),
                        "no whole text while deltas are asked for");
                    Check.Equal(0, recorder.Failures.Count, "no handler failed");
                }
            }
            finally
            {
                NativeKeyboardBridge.TextEditDeltaReceived -= apply;
                NativeKeyboardBridge.RelayTextEditsAsDeltas(false);
            }
        }

        [Test]
        static void ADeltaThatDoesNotFitTheTextIsRefused()
        {
            Check.Equal("aXc", NativeKeyboardBridge.ApplyTextEditDelta("abc", 1, 2, "X"),
                "a delta inside the text");
            bool refused = false;
            try
            {
                NativeKeyboardBridge.ApplyTextEditDelta("abc", 2, 4, "X");
            }
            catch (ArgumentOutOfRangeException)
            {
                refused = true;
            }
            Check.True(refused, "a range beyond the text is refused, never cut");
        }
    }
}
