// Records every event of the bridge while it lives, as the engine's scripts would see them, and
// the thread that each arrived on.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Threading;

namespace Nkb.Tests
{
    sealed class TextEdit
    {
        public string Text;
        public int Start;
        public int End;
    }

    sealed class CallbackRecorder : IDisposable
    {
        readonly object gate = new object();
        readonly List<string> events = new List<string>();
        readonly List<TextEdit> textEdits = new List<TextEdit>();
        readonly List<int> threads = new List<int>();
        readonly List<Exception> failures = new List<Exception>();

        public CallbackRecorder()
        {
            NativeKeyboardBridge.TextEditUpdated += OnTextEdit;
            NativeKeyboardBridge.AutofillUpdated += OnAutofill;
            NativeKeyboardBridge.KeyboardShown += OnShown;
            NativeKeyboardBridge.KeyboardHidden += OnHidden;
            NativeKeyboardBridge.Done += OnDone;
            NativeKeyboardBridge.Next += OnNext;
            NativeKeyboardBridge.Cancelled += OnCancelled;
            NativeKeyboardBridge.SpecialKeyPressed += OnSpecialKey;
            NativeKeyboardBridge.KeyboardHeightChanged += OnHeight;
            NativeKeyboardBridge.HardwareKeyboardChanged += OnHardwareKeyboard;
            NativeKeyboardBridge.CompositionUpdated += OnComposition;
            NativeKeyboardBridge.EditRefused += OnEditRefused;
            NativeKeyboardBridge.SelectionChanged += OnSelectionChanged;
            NativeKeyboardBridge.CallbackFailed += OnFailure;
        }

        public void Dispose()
        {
            NativeKeyboardBridge.TextEditUpdated -= OnTextEdit;
            NativeKeyboardBridge.AutofillUpdated -= OnAutofill;
            NativeKeyboardBridge.KeyboardShown -= OnShown;
            NativeKeyboardBridge.KeyboardHidden -= OnHidden;
            NativeKeyboardBridge.Done -= OnDone;
            NativeKeyboardBridge.Next -= OnNext;
            NativeKeyboardBridge.Cancelled -= OnCancelled;
            NativeKeyboardBridge.SpecialKeyPressed -= OnSpecialKey;
            NativeKeyboardBridge.KeyboardHeightChanged -= OnHeight;
            NativeKeyboardBridge.HardwareKeyboardChanged -= OnHardwareKeyboard;
            NativeKeyboardBridge.CompositionUpdated -= OnComposition;
            NativeKeyboardBridge.EditRefused -= OnEditRefused;
            NativeKeyboardBridge.SelectionChanged -= OnSelectionChanged;
            NativeKeyboardBridge.CallbackFailed -= OnFailure;
        }

        // Every event so far, in order, e.g. "shown", "height 873", "text Hi 2 2", "special 1",
        // "composition か 1 1 0 1", "refused CharacterLimit", "selection 0 2".
        public List<string> Events
        {
            get { lock (gate) return new List<string>(events); }
        }

        public List<TextEdit> TextEdits
        {
            get { lock (gate) return new List<TextEdit>(textEdits); }
        }

        public TextEdit LastTextEdit
        {
            get { lock (gate) return textEdits.Count == 0 ? null : textEdits[textEdits.Count - 1]; }
        }

        public List<int> Threads
        {
            get { lock (gate) return new List<int>(threads); }
        }

        public List<Exception> Failures
        {
            get { lock (gate) return new List<Exception>(failures); }
        }

        // The events that start with `prefix`, in order.
        public List<string> EventsStartingWith(string prefix)
        {
            return Events.Where(e => e.StartsWith(prefix, StringComparison.Ordinal)).ToList();
        }

        public void Clear()
        {
            lock (gate)
            {
                events.Clear();
                textEdits.Clear();
                threads.Clear();
                failures.Clear();
            }
        }

        void Record(string description)
        {
            lock (gate)
            {
                events.Add(description);
                threads.Add(Thread.CurrentThread.ManagedThreadId);
            }
        }

        void OnTextEdit(string text, int start, int end)
        {
            lock (gate) textEdits.Add(new TextEdit { Text = text, Start = start, End = end });
            Record("text " + text + " " + start + " " + end);
        }

        void OnAutofill(string text, int type)
        {
            Record("autofill " + type + " " + text);
        }

        void OnShown()
        {
            Record("shown");
        }

        void OnHidden()
        {
            Record("hidden");
        }

        void OnDone()
        {
            Record("done");
        }

        void OnNext()
        {
            Record("next");
        }

        void OnCancelled()
        {
            Record("cancelled");
        }

        void OnSpecialKey(int code)
        {
            Record("special " + code);
        }

        void OnHeight(ulong pixels)
        {
            Record("height " + pixels);
        }

        void OnHardwareKeyboard(bool connected)
        {
            Record("hardware " + (connected ? "attached" : "detached"));
        }

        void OnComposition(string text, int start, int end, int compositionStart, int compositionEnd)
        {
            Record("composition " + text + " " + start + " " + end + " " + compositionStart + " " +
                compositionEnd);
        }

        void OnEditRefused(EditRefusedReason reason)
        {
            Record("refused " + reason);
        }

        void OnSelectionChanged(int start, int end)
        {
            Record("selection " + start + " " + end);
        }

        void OnFailure(Exception exception)
        {
            lock (gate) failures.Add(exception);
        }
    }
}
