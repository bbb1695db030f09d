// Whole keyboard sessions driven from C#, as a game's scripts drive them.
using System.Linq;
using System.Threading;

namespace Nkb.Tests
{
    static class SessionTests
    {
        [Test]
        static void ATypedSessionFromShowToHide()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                Check.True(NativeKeyboardBridge.HasInstance(), "the bridge exists once initialized");
                var configuration = new KeyboardConfiguration
                {
                    CharacterValidation = CharacterValidation.Sentence,
                    EmojisAllowed = true,
                    Autocorrection = true,
                };
                Session.Show("", configuration);
                Check.Sequence(new[] { "shown", "height 1008" }, recorder.Events,
                    "shown, then the keyboard with its suggestion bar in pixels (336 pt x 3)");

                recorder.Clear();
                const string typed = "hello. world, мир 😀 日本";
                const string validated = "Hello. World, мир 😀 日本";
                Check.True(SimulatedDevice.Type(typed), "typing reaches the focused input");
                TextEdit last = recorder.LastTextEdit;
                Check.Equal(validated, last.Text, "the engine's text after validation");
                Check.Equal(validated.Length, last.Start, "caret in UTF-16 code units");
                Check.Equal(validated.Length, last.End, "empty selection");
                Check.Equal(validated, Session.View().Text, "the input holds the validated text");
                Check.True(recorder.TextEdits.Count >= 20, "one update per key press");

                recorder.Clear();
                Check.True(SimulatedDevice.PressReturn(), "return pressed");
                Check.Sequence(new[] { "done" }, recorder.Events, "return on a single line is Done");
                Check.Equal(validated, Session.View().Text, "return inserts nothing");

                recorder.Clear();
                Session.Hide();
                Check.Sequence(new[] { "hidden", "height 0" }, recorder.Events,
                    "hidden, then the height 0");
                Check.Equal("Hidden", SimulatedDevice.Snapshot().State, "state after the hide");
                Check.Equal(0, recorder.Failures.Count, "no handler failed");
            }
        }

        // The simulated phone's screen reader records what it is asked to say; an empty message
        // is not said.
        [Test]
        static void AnnouncementsReachTheScreenReader()
        {
            using (Session.Start())
            {
                NativeKeyboardBridge.Announce("Signed in");
                NativeKeyboardBridge.Announce(null);
                NativeKeyboardBridge.Announce("Ünïcode 😀");
                Check.Sequence(new[] { "Signed in", "Ünïcode 😀" }, SimulatedDevice.Snapshot().Announcements,
                    "the messages, in order");
                Check.Sequence(new[] { "nkb_announce: no message, nothing announced" }, SimulatedDevice.TakeLog(),
                    "the null message is logged");
            }
        }

        [Test]
        static void HeightIsReportedInPixelsOfTheDevice()
        {
            var cases = new[]
            {
                new { Profile = new SimulatedDeviceProfile(), Autocorrection = false, Pixels = 873UL },
                new { Profile = new SimulatedDeviceProfile { Device = "tablet" }, Autocorrection = false, Pixels = 626UL },
                new { Profile = new SimulatedDeviceProfile { Device = "tablet" }, Autocorrection = true, Pixels = 736UL },
                new { Profile = new SimulatedDeviceProfile { KeyboardHeight = 300, NativeScale = 2.5 }, Autocorrection = false, Pixels = 750UL },
            };
            foreach (var c in cases)
            {
                SimulatedDevice.Reset(c.Profile);
                using (CallbackRecorder recorder = Session.Start())
                {
                    Session.Show("", new KeyboardConfiguration { Autocorrection = c.Autocorrection });
                    Check.Sequence(new[] { "height " + c.Pixels }, recorder.EventsStartingWith("height"),
                        "height for " + c.Profile.ToJson() + " autocorrection " + c.Autocorrection);
                }
            }
        }

        [Test]
        static void EmojisAreRefusedUnlessAllowed()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                Session.Show("", new KeyboardConfiguration());
                SimulatedDevice.Type("a😀b👍🏽c");
                Check.Equal("abc", recorder.LastTextEdit.Text, "emojis left out");
                Check.Equal("abc", Session.View().Text, "the input agrees");
            }
        }

        [Test]
        static void DeleteKeyAndTheEnginesOwnText()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                Session.Show("", new KeyboardConfiguration { EmojisAllowed = true });
                SimulatedDevice.Type("ab");
                recorder.Clear();
                Check.True(SimulatedDevice.PressDelete(), "delete pressed");
                Check.True(recorder.Events.Contains("special " + NativeKeyboardBridge.DeleteKeyCode),
                    "the delete key is reported: " + string.Join(" | ", recorder.Events));
                Check.Equal("a", recorder.LastTextEdit.Text, "text after delete");

                // The engine pushes its own text; positions count UTF-16 code units.
                NativeKeyboardBridge.UpdateTextEdit("héllo 😀 ok", 6, 8);
                SimulatedDevice.Advance(0.2);
                ViewSnapshot view = Session.View();
                Check.Equal("héllo 😀 ok", view.Text, "the engine's text reaches the input");
                Check.Equal(6, view.SelectionStart, "selection start");
                Check.Equal(8, view.SelectionEnd, "selection end covers the emoji's two code units");
            }
        }

        [Test]
        static void FieldRectangleReachesTheInputInPoints()
        {
            using (Session.Start())
            {
                // The phone's native scale is 3: pixels become points.
                NativeKeyboardBridge.SetTextFieldRect(30, 60, 300, 90);
                Session.Show("", new KeyboardConfiguration { LineType = LineType.MultiLineNewline });
                Check.Sequence(new[] { 10.0, 20.0, 100.0, 30.0 }, Session.View().FieldRect,
                    "the multi-line input carries the rectangle it took at the show");
                NativeKeyboardBridge.SetTextFieldRect(0, 0, 0, 0);
                Check.True(Session.View().FieldRect == null, "an empty rectangle clears it");
            }
        }

        [Test]
        static void MultilineNewlineKeepsReturnAsText()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                Session.Show("", new KeyboardConfiguration { LineType = LineType.MultiLineNewline });
                Check.Equal("multiline", Session.View().Kind, "the multi-line input has the focus");
                SimulatedDevice.Type("one");
                SimulatedDevice.PressReturn();
                SimulatedDevice.Type("two");
                Check.Equal("one\ntwo", recorder.LastTextEdit.Text, "the line feed stays");
                Check.True(!recorder.Events.Contains("done"), "no Done on a new line");
            }
        }

        [Test]
        static void UserDismissalIsACancel()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                Session.Show("", new KeyboardConfiguration());
                recorder.Clear();
                Check.True(SimulatedDevice.DismissKeyboard(), "the user dismisses the keyboard");
                SimulatedDevice.Advance(Session.SettleSeconds);
                Check.True(recorder.Events.Contains("cancelled"),
                    "a dismissal is a cancel: " + string.Join(" | ", recorder.Events));
                Check.Equal("height 0", recorder.EventsStartingWith("height").LastOrDefault(),
                    "the height goes to 0");
            }
        }

        [Test]
        static void HardwareKeyboardAttachAndDetach()
        {
            SimulatedDevice.Reset(new SimulatedDeviceProfile { HardwareKeyboard = true });
            using (CallbackRecorder recorder = Session.Start())
            {
                Check.Sequence(new[] { "hardware attached" }, recorder.Events,
                    "an attached keyboard is reported at once");
                NativeKeyboardBridge.EnableHardwareKeyboardUpdates();
                SimulatedDevice.SetHardwareKeyboard(false);
                SimulatedDevice.Advance(3.5);
                Check.Sequence(new[] { "hardware attached", "hardware detached" },
                    recorder.EventsStartingWith("hardware"), "the poll reports the detach");
            }
        }

        [Test]
        static void EventsArriveOnTheMainThread()
        {
            int mainThread = Thread.CurrentThread.ManagedThreadId;
            using (CallbackRecorder recorder = Session.Start())
            {
                var worker = new Thread(() => NativeKeyboardBridge.ShowKeyboard("x", 1, 1,
                    new KeyboardConfiguration()));
                worker.Start();
                worker.Join();
                SimulatedDevice.Advance(Session.SettleSeconds);
                SimulatedDevice.Type("y");
                Check.True(recorder.Events.Contains("shown"), "a request from a worker is served");
                Check.True(recorder.Threads.All(id => id == mainThread),
                    "every event on the thread that reset the device");
            }
        }
    }
}
