// Input-method compositions, refused edits and selection moves, as a game's scripts hear them.
using System;
using System.Runtime.InteropServices;

namespace Nkb.Tests
{
    static class CompositionTests
    {
        [Test]
        static void ACompositionIsRelayedAsTypedAndJudgedWhenCommitted()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                Session.Show("", new KeyboardConfiguration { CharacterLimit = 3 });
                recorder.Clear();
                SimulatedDevice.SetMarkedText("にほ", 2, 2);
                SimulatedDevice.SetMarkedText("日本語です", 0, 3);
                Check.Equal(0, Session.View().MarkedStart, "the snapshot shows the marked range");
                Check.Equal(5, Session.View().MarkedEnd, "marked to its end");
                Check.Sequence(new[]
                {
                    "text にほ 2 2", "composition にほ 2 2 0 2",
                    "text 日本語です 0 3", "composition 日本語です 0 3 0 5",
                }, recorder.Events, "provisional text beyond the limit, each change at once");

                recorder.Clear();
                SimulatedDevice.UnmarkText();
                Check.Sequence(new[]
                {
                    "text 日本語 3 3", "composition 日本語 3 3 -1 -1", "refused CharacterLimit",
                }, recorder.Events, "the commit is cut to the limit, and the engine hears why");
                Check.Equal(-1, Session.View().MarkedStart, "nothing marked after the commit");
                Check.Equal(0, recorder.Failures.Count, "no handler failed");
            }
        }

        [Test]
        static void TypedEditsReportTheirReasons()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                Session.Show("", new KeyboardConfiguration
                {
                    CharacterValidation = CharacterValidation.Integer,
                    CharacterLimit = 2,
                });
                recorder.Clear();
                SimulatedDevice.Type("1x2");
                Check.Sequence(new[] { "refused Validation" },
                    recorder.EventsStartingWith("refused"), "the validator dropped the letter");
                SimulatedDevice.Type("3😀");
                Check.Sequence(new[] { "refused Validation", "refused CharacterLimit",
                    "refused CharacterLimit" }, recorder.EventsStartingWith("refused"),
                    "a full field refuses each key");
            }
        }

        [Test]
        static void TheUsersSelectionMovesReachTheGameOnce()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                Session.Show("hello", new KeyboardConfiguration());
                recorder.Clear();
                SimulatedDevice.Select(1, 3);
                SimulatedDevice.Select(3, 1);  // the same selection, dragged the other way
                SimulatedDevice.Select(5, 5);
                Check.Sequence(new[] { "selection 1 3", "selection 5 5" }, recorder.Events,
                    "each move once, in order");

                recorder.Clear();
                NativeKeyboardBridge.UpdateTextEdit("hello", 2, 4);
                SimulatedDevice.Advance(0.1);
                SimulatedDevice.Type("!");
                Check.Sequence(new[] { "text he!o 3 3" }, recorder.Events,
                    "the game's own selection and an edit raise no selection event");
            }
        }

        // A binding built against an older nkb_ExtendedCallbacks that ended before onEditRefused.
        [StructLayout(LayoutKind.Sequential)]
        struct OlderExtendedCallbacks
        {
            public uint Size;
            public IntPtr OnCompositionUpdate;
        }

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        delegate void CompositionUpdateCallback(IntPtr text, int selectionStart, int selectionEnd,
            int compositionStart, int compositionEnd);

        [DllImport(NativeKeyboardBridge.LibraryName, CallingConvention = CallingConvention.Cdecl)]
        static extern void nkb_setExtendedCallbacks(ref OlderExtendedCallbacks callbacks);

        static int olderUpdates;
        static readonly CompositionUpdateCallback OlderUpdate = CountOlderUpdate;

        [MonoPInvokeCallback(typeof(CompositionUpdateCallback))]
        static void CountOlderUpdate(IntPtr text, int selectionStart, int selectionEnd,
            int compositionStart, int compositionEnd)
        {
            NativeText.Take(text);
            olderUpdates++;
        }

        [Test]
        static void AShorterStructIsReadOnlyAsFarAsItsSize()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                olderUpdates = 0;
                var older = new OlderExtendedCallbacks
                {
                    Size = (uint)Marshal.SizeOf(typeof(OlderExtendedCallbacks)),
                    OnCompositionUpdate = Marshal.GetFunctionPointerForDelegate(OlderUpdate),
                };
                nkb_setExtendedCallbacks(ref older);
                Session.Show("ab", new KeyboardConfiguration { CharacterLimit = 2 });
                recorder.Clear();
                SimulatedDevice.SetMarkedText("c", 1, 1);
                SimulatedDevice.UnmarkText();
                SimulatedDevice.Type("d");
                Check.Equal(2, olderUpdates, "the older struct's callback heard the composition");
                Check.Sequence(new[] { "text abc 3 3", "text ab 2 2" }, recorder.Events,
                    "the binding's own extended callbacks were replaced, and none past the size read");

                NativeKeyboardBridge.Initialize();  // the binding hands over its own again
                NativeKeyboardBridge.EnableUpdates();
                Session.Show("ab", new KeyboardConfiguration { CharacterLimit = 2 });
                recorder.Clear();
                SimulatedDevice.Type("d");
                Check.Sequence(new[] { "refused CharacterLimit" }, recorder.Events,
                    "the whole struct reaches onEditRefused");
            }
        }
    }
}
