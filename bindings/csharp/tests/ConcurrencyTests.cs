// The engine's commands from several C# threads at once, while the main thread runs the device.
using System.Collections.Generic;
using System.Linq;
using System.Threading;

namespace Nkb.Tests
{
    static class ConcurrencyTests
    {
        const int Workers = 4;
        const int RoundsPerWorker = 60;

        [Test]
        static void CommandsFromSeveralThreadsWhileTheMainThreadRuns()
        {
            int mainThread = Thread.CurrentThread.ManagedThreadId;
            using (CallbackRecorder recorder = Session.Start())
            {
                int running = Workers;
                var workerFailures = new List<System.Exception>();
                var start = new ManualResetEvent(false);
                var threads = new List<Thread>();
                for (int w = 0; w < Workers; w++)
                {
                    int worker = w;
                    var thread = new Thread(() =>
                    {
                        start.WaitOne();
                        try
                        {
                            for (int round = 0; round < RoundsPerWorker; round++) Commands(worker, round);
                        }
                        catch (System.Exception failure)
                        {
                            lock (workerFailures) workerFailures.Add(failure);
                        }
                        finally
                        {
                            Interlocked.Decrement(ref running);
                        }
                    });
                    thread.Start();
                    threads.Add(thread);
                }
                start.Set();
                while (Volatile.Read(ref running) > 0) SimulatedDevice.Advance(0.05);
                foreach (Thread thread in threads) thread.Join();
                Check.Equal("", string.Join("; ", workerFailures.Select(f => f.Message)), "worker failures");

                // The temporary focus that the storm asked for ends 3.6 s after its request;
                // once it has, the last request decides, wherever it came from.
                SimulatedDevice.Advance(5);
                const string final = "final ✓ 終わり 😀";
                var last = new Thread(() => NativeKeyboardBridge.ShowKeyboard(final, 2, 2,
                    new KeyboardConfiguration { EmojisAllowed = true, LineType = LineType.MultiLineNewline }));
                last.Start();
                last.Join();
                SimulatedDevice.Advance(Session.SettleSeconds);
                DeviceSnapshot snapshot = SimulatedDevice.Snapshot();
                Check.Equal("Visible", snapshot.State, "state after the last show");
                Check.Equal("multiline", snapshot.CurrentView.Kind, "the last request's input");
                Check.Equal(final, snapshot.CurrentView.Text, "the last request's text");
                Check.Equal(2, snapshot.CurrentView.SelectionStart, "the last request's caret");

                var hide = new Thread(NativeKeyboardBridge.HideKeyboard);
                hide.Start();
                hide.Join();
                SimulatedDevice.Advance(Session.SettleSeconds);
                Check.Equal("Hidden", SimulatedDevice.Snapshot().State, "state after the last hide");
                Check.Equal("height 0", recorder.EventsStartingWith("height").Last(), "height after the hide");

                Check.True(recorder.Events.Contains("shown"), "the keyboard was shown meanwhile");
                Check.True(recorder.Threads.All(id => id == mainThread), "every event on the main thread");
                Check.Equal(0, recorder.Failures.Count, "no handler failed");
            }
        }

        static void Commands(int worker, int round)
        {
            string text = "w" + worker + " r" + round + " é😀";
            var configuration = new KeyboardConfiguration
            {
                CharacterValidation = (CharacterValidation)(round % 10),
                LineType = (LineType)(round % 3),
                AutofillType = round % 7 == 0 ? AutofillType.OneTimeCode : AutofillType.None,
                EmojisAllowed = worker % 2 == 0,
                CustomRules = new CustomRuleSet().Add(CharacterAction.ToUpperCase,
                    CharacterCondition.PositionLess(worker)),
            };
            NativeKeyboardBridge.ShowKeyboard(text, text.Length, text.Length, configuration);
            NativeKeyboardBridge.UpdateTextEdit(text + "!", 0, text.Length + 1);
            Check.True(NativeKeyboardBridge.HasInstance(), "the bridge exists on every thread");
            if (round % 5 == 0) NativeKeyboardBridge.RequestTextEditUpdate();
            if (round % 7 == 0) NativeKeyboardBridge.RestoreKeyboard();
            if (round % 3 == 0) NativeKeyboardBridge.HideKeyboard();
        }
    }
}
