// SPDX-License-Identifier: MIT
// The engine side of the native keyboard bridge: every engine-facing function of libnkb, and its
// callbacks (the ten, composition updates and refused edits) raised as ordinary C# events.
//
// Threading: Initialize, EnableUpdates, DisableUpdates, EnableHardwareKeyboardUpdates,
// DisableHardwareKeyboardUpdates, SaveCredentials and Announce belong on the main thread. ShowKeyboard,
// HideKeyboard, UpdateTextEdit, RequestTextEditUpdate, RestoreKeyboard and HasInstance may be
// called from any thread. Every event is raised on the main thread, one at a time.
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Nkb
{
    // Marks a static method that native code calls through a function pointer. Ahead-of-time
    // compilers look for an attribute of this name to generate the reverse P/Invoke entry.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class MonoPInvokeCallbackAttribute : Attribute
    {
        public MonoPInvokeCallbackAttribute(Type delegateType)
        {
            DelegateType = delegateType;
        }

        public Type DelegateType { get; private set; }
    }

    // Why something the user typed was lost (nkb_EditRefusedReason). A character that the field's
    // rules turn into another (re-cased, a custom rule's replacement, DecimalPoint's comma) is no
    // refusal: it raises nothing, and the game sees it in the text.
    public enum EditRefusedReason
    {
        CharacterLimit = 1,
        Emoji = 2,
        Validation = 3,
    }

    public static class NativeKeyboardBridge
    {
        // Platforms that link the library into the executable resolve its symbols in the process
        // itself; everywhere else the loader finds libnkb by name, or libnkb_sim (the same
        // interface on the simulated phone, for tests and tools) when NKB_SIMULATED_DEVICE is set.
#if NKB_STATIC_LINK || (UNITY_IOS && !UNITY_EDITOR)
        public const string LibraryName = "__Internal";
#elif NKB_SIMULATED_DEVICE
        public const string LibraryName = "nkb_sim";
#else
        public const string LibraryName = "nkb";
#endif

        // Special key codes of SpecialKeyPressed.
        public const int DeleteKeyCode = 1;

        // --- Events ---------------------------------------------------------------------------

        // The focused field's whole text and its selection, in UTF-16 code units.
        public static event Action<string, int, int> TextEditUpdated;
        // An autofill field's text and its AutofillType code.
        public static event Action<string, int> AutofillUpdated;
        public static event Action KeyboardShown;
        public static event Action KeyboardHidden;
        public static event Action Done;
        public static event Action Next;
        public static event Action Cancelled;
        public static event Action<int> SpecialKeyPressed;
        // The keyboard's height in pixels; 0 once it has gone.
        public static event Action<ulong> KeyboardHeightChanged;
        public static event Action<bool> HardwareKeyboardChanged;
        // During an input method's composition, after each TextEditUpdated: the whole text, the
        // selection and the composition's range, in UTF-16 code units; once with -1, -1 when the
        // composition ends.
        public static event Action<string, int, int, int, int> CompositionUpdated;
        // Once for each edit that lost something the user typed (refused, cut by the limit, or
        // dropped by the validator), after the text it left; never for a character re-cased or
        // replaced.
        public static event Action<EditRefusedReason> EditRefused;
        // Once RelayTextEditsAsDeltas(true) is called, instead of TextEditUpdated for every edit
        // the bridge relays (compositions included): units [start, end) of the text the engine
        // last held (the last one relayed, or its own since its last ShowKeyboard or
        // UpdateTextEdit) become the replacement; then the selection. ApplyTextEditDelta makes
        // the new text.
        public static event Action<int, int, string, int, int> TextEditDeltaReceived;
        // The user moved the caret or changed the selection without editing: the selection's
        // start and end in UTF-16 code units. Never for a selection the game set, never during a
        // composition.
        public static event Action<int, int> SelectionChanged;

        // An exception thrown by an event handler. It is caught here because it must never
        // unwind into native code; the other handlers of the same event still run.
        public static event Action<Exception> CallbackFailed;

        // --- Commands -------------------------------------------------------------------------

        // Creates the bridge (replacing any earlier one). Main thread.
        public static void Initialize()
        {
            Native.nkb_initialize(TextEditUpdateDelegate, AutofillUpdateDelegate, KeyboardShowDelegate,
                KeyboardHideDelegate, KeyboardDoneDelegate, KeyboardNextDelegate,
                KeyboardCancelDelegate, SpecialKeyPressedDelegate, KeyboardHeightChangedDelegate,
                HardwareKeyboardChangedDelegate);
            SetExtendedCallbacks();
        }

        // Whether the bridge relays edits as deltas (TextEditDeltaReceived) or whole
        // (TextEditUpdated, the default). Main thread; kept when the bridge is created again.
        public static void RelayTextEditsAsDeltas(bool deltas)
        {
            relayDeltas = deltas;
            SetExtendedCallbacks();
        }

        // The text that a delta leaves: `text` with units [start, end) replaced.
        public static string ApplyTextEditDelta(string text, int start, int end, string replacement)
        {
            if (start < 0 || start > end || end > text.Length)
                throw new ArgumentOutOfRangeException("start", "the delta does not fit the text");
            return text.Substring(0, start) + replacement + text.Substring(end);
        }

        static bool relayDeltas;

        static void SetExtendedCallbacks()
        {
            var extended = new ExtendedCallbacks
            {
                Size = (uint)Marshal.SizeOf(typeof(ExtendedCallbacks)),
                OnCompositionUpdate = Marshal.GetFunctionPointerForDelegate(CompositionUpdateDelegate),
                OnEditRefused = Marshal.GetFunctionPointerForDelegate(EditRefusedDelegate),
                OnSelectionChanged = Marshal.GetFunctionPointerForDelegate(SelectionChangedDelegate),
                OnTextEditDelta = relayDeltas
                    ? Marshal.GetFunctionPointerForDelegate(TextEditDeltaDelegate)
                    : IntPtr.Zero,
            };
            Native.nkb_setExtendedCallbacks(ref extended);
        }

        public static bool HasInstance()
        {
            return Native.nkb_hasInstance();
        }

        public static void ShowKeyboard(string text, int selectionStart, int selectionEnd,
            KeyboardConfiguration configuration)
        {
            ShowKeyboard(text, selectionStart, selectionEnd,
                configuration == null ? null : configuration.ToJson());
        }

        // A null or malformed configuration gives every setting its default.
        public static void ShowKeyboard(string text, int selectionStart, int selectionEnd,
            string configurationJson)
        {
            byte[] utf8 = NativeText.EncodeField(text, ref selectionStart, ref selectionEnd);
            Native.nkb_showKeyboard(utf8, selectionStart, selectionEnd,
                NativeText.Encode(configurationJson));
        }

        public static void HideKeyboard()
        {
            Native.nkb_hideKeyboard();
        }

        public static void UpdateTextEdit(string text, int selectionStart, int selectionEnd)
        {
            byte[] utf8 = NativeText.EncodeField(text, ref selectionStart, ref selectionEnd);
            Native.nkb_updateTextEdit(utf8, selectionStart, selectionEnd);
        }

        public static void RequestTextEditUpdate()
        {
            Native.nkb_requestTextEditUpdate();
        }

        public static void RestoreKeyboard()
        {
            Native.nkb_restoreKeyboard();
        }

        public static void EnableUpdates()
        {
            Native.nkb_enableUpdates();
        }

        public static void DisableUpdates()
        {
            Native.nkb_disableUpdates();
        }

        public static void EnableHardwareKeyboardUpdates()
        {
            Native.nkb_enableHardwareKeyboardUpdates();
        }

        public static void DisableHardwareKeyboardUpdates()
        {
            Native.nkb_disableHardwareKeyboardUpdates();
        }

        // Saves the autofilled user name and password for `domain`; the outcome goes to the
        // system log only. Main thread.
        public static void SaveCredentials(string domain)
        {
            Native.nkb_saveCredentials(NativeText.Encode(domain));
        }

        // Where the game draws the field being edited, in the engine view's pixels (the unit of
        // KeyboardHeightChanged): the device lays its hidden input over it, so that the system's
        // candidates and suggestions point at the field. A width or height of 0 or less clears it.
        // Kept for every field shown until changed. Main thread.
        public static void SetTextFieldRect(int x, int y, int width, int height)
        {
            Native.nkb_setTextFieldRect(x, y, width, height);
        }

        // Has the screen reader say `message` politely: in a web page through its live region, on
        // the simulated phone recorded in its snapshot; nothing on Wayland. A null or empty
        // message is not said (the system log says so). Main thread.
        public static void Announce(string message)
        {
            Native.nkb_announce(NativeText.Encode(message));
        }

        // --- Callbacks ------------------------------------------------------------------------

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void TextEditUpdateCallback(IntPtr text, int selectionStart, int selectionEnd);
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void AutofillUpdateCallback(IntPtr text, int autofillType);
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void NotifyCallback();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void SpecialKeyPressedCallback(int specialKeyCode);
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void KeyboardHeightChangedCallback(ulong heightInPixels);
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void HardwareKeyboardChangedCallback(
            [MarshalAs(UnmanagedType.U1)] bool connected);

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void CompositionUpdateCallback(IntPtr text, int selectionStart,
            int selectionEnd, int compositionStart, int compositionEnd);
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void EditRefusedCallback(int reason);
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        public delegate void TextEditDeltaCallback(int start, int end, IntPtr replacement,
            int selectionStart, int selectionEnd);
        public delegate void SelectionChangedCallback(int selectionStart, int selectionEnd);

        // nkb_ExtendedCallbacks, as this binding knows it.
        [StructLayout(LayoutKind.Sequential)]
        internal struct ExtendedCallbacks
        {
            public uint Size;
            public IntPtr OnCompositionUpdate;
            public IntPtr OnEditRefused;
            public IntPtr OnSelectionChanged;
            public IntPtr OnTextEditDelta;
        }

        // Native code keeps these pointers for the life of the process, so the delegates must
        // never be collected.
        static readonly TextEditUpdateCallback TextEditUpdateDelegate = OnTextEditUpdate;
        static readonly AutofillUpdateCallback AutofillUpdateDelegate = OnAutofillUpdate;
        static readonly NotifyCallback KeyboardShowDelegate = OnKeyboardShow;
        static readonly NotifyCallback KeyboardHideDelegate = OnKeyboardHide;
        static readonly NotifyCallback KeyboardDoneDelegate = OnKeyboardDone;
        static readonly NotifyCallback KeyboardNextDelegate = OnKeyboardNext;
        static readonly NotifyCallback KeyboardCancelDelegate = OnKeyboardCancel;
        static readonly SpecialKeyPressedCallback SpecialKeyPressedDelegate = OnSpecialKeyPressed;
        static readonly KeyboardHeightChangedCallback KeyboardHeightChangedDelegate =
            OnKeyboardHeightChanged;
        static readonly HardwareKeyboardChangedCallback HardwareKeyboardChangedDelegate =
            OnHardwareKeyboardChanged;
        static readonly CompositionUpdateCallback CompositionUpdateDelegate = OnCompositionUpdate;
        static readonly EditRefusedCallback EditRefusedDelegate = OnEditRefused;
        static readonly TextEditDeltaCallback TextEditDeltaDelegate = OnTextEditDelta;
        static readonly SelectionChangedCallback SelectionChangedDelegate = OnSelectionChanged;

        [MonoPInvokeCallback(typeof(TextEditUpdateCallback))]
        static void OnTextEditUpdate(IntPtr text, int selectionStart, int selectionEnd)
        {
            string decoded = TakeText(text);
            if (decoded == null) return;
            Raise(TextEditUpdated, handler => handler(decoded, selectionStart, selectionEnd));
        }

        [MonoPInvokeCallback(typeof(AutofillUpdateCallback))]
        static void OnAutofillUpdate(IntPtr text, int autofillType)
        {
            string decoded = TakeText(text);
            if (decoded == null) return;
            Raise(AutofillUpdated, handler => handler(decoded, autofillType));
        }

        [MonoPInvokeCallback(typeof(NotifyCallback))]
        static void OnKeyboardShow()
        {
            Raise(KeyboardShown, handler => handler());
        }

        [MonoPInvokeCallback(typeof(NotifyCallback))]
        static void OnKeyboardHide()
        {
            Raise(KeyboardHidden, handler => handler());
        }

        [MonoPInvokeCallback(typeof(NotifyCallback))]
        static void OnKeyboardDone()
        {
            Raise(Done, handler => handler());
        }

        [MonoPInvokeCallback(typeof(NotifyCallback))]
        static void OnKeyboardNext()
        {
            Raise(Next, handler => handler());
        }

        [MonoPInvokeCallback(typeof(NotifyCallback))]
        static void OnKeyboardCancel()
        {
            Raise(Cancelled, handler => handler());
        }

        [MonoPInvokeCallback(typeof(SpecialKeyPressedCallback))]
        static void OnSpecialKeyPressed(int specialKeyCode)
        {
            Raise(SpecialKeyPressed, handler => handler(specialKeyCode));
        }

        [MonoPInvokeCallback(typeof(KeyboardHeightChangedCallback))]
        static void OnKeyboardHeightChanged(ulong heightInPixels)
        {
            Raise(KeyboardHeightChanged, handler => handler(heightInPixels));
        }

        [MonoPInvokeCallback(typeof(HardwareKeyboardChangedCallback))]
        static void OnHardwareKeyboardChanged(bool connected)
        {
            Raise(HardwareKeyboardChanged, handler => handler(connected));
        }

        [MonoPInvokeCallback(typeof(CompositionUpdateCallback))]
        static void OnCompositionUpdate(IntPtr text, int selectionStart, int selectionEnd,
            int compositionStart, int compositionEnd)
        {
            string decoded = TakeText(text);
            if (decoded == null) return;
            Raise(CompositionUpdated, handler =>
                handler(decoded, selectionStart, selectionEnd, compositionStart, compositionEnd));
        }

        [MonoPInvokeCallback(typeof(EditRefusedCallback))]
        static void OnEditRefused(int reason)
        {
            Raise(EditRefused, handler => handler((EditRefusedReason)reason));
        }

        [MonoPInvokeCallback(typeof(TextEditDeltaCallback))]
        static void OnTextEditDelta(int start, int end, IntPtr replacement, int selectionStart,
            int selectionEnd)
        {
            string decoded = TakeText(replacement);
            if (decoded == null) return;
            Raise(TextEditDeltaReceived, handler =>
                handler(start, end, decoded, selectionStart, selectionEnd));
        }

        [MonoPInvokeCallback(typeof(SelectionChangedCallback))]
        static void OnSelectionChanged(int selectionStart, int selectionEnd)
        {
            Raise(SelectionChanged, handler => handler(selectionStart, selectionEnd));
        }

        // Decodes and releases a callback's text before any handler runs; null (reported) if
        // that fails, since nothing may be thrown back into native code.
        static string TakeText(IntPtr text)
        {
            try
            {
                return NativeText.Take(text);
            }
            catch (Exception exception)
            {
                ReportFailure(exception);
                return null;
            }
        }

        // Calls each handler by itself, so that one that throws neither reaches native code
        // nor keeps the others from hearing the event.
        static void Raise<T>(T handlers, Action<T> invoke) where T : class
        {
            Delegate all = handlers as Delegate;
            if (all == null) return;
            foreach (Delegate single in all.GetInvocationList())
            {
                try
                {
                    invoke((T)(object)single);
                }
                catch (Exception exception)
                {
                    ReportFailure(exception);
                }
            }
        }

        static void ReportFailure(Exception exception)
        {
            Action<Exception> listeners = CallbackFailed;
            if (listeners == null)
            {
                Console.Error.WriteLine("NativeKeyboardBridge: an event handler threw: " + exception);
                return;
            }
            foreach (Delegate single in listeners.GetInvocationList())
            {
                try
                {
                    ((Action<Exception>)single)(exception);
                }
                catch (Exception)
                {
                    // A failing failure listener has nowhere left to report to.
                }
            }
        }

        static class Native
        {
            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_initialize(TextEditUpdateCallback onTextEditUpdate,
                AutofillUpdateCallback onAutofillUpdate, NotifyCallback onKeyboardShow,
                NotifyCallback onKeyboardHide, NotifyCallback onKeyboardDone,
                NotifyCallback onKeyboardNext, NotifyCallback onKeyboardCancel,
                SpecialKeyPressedCallback onKeyboardDelete,
                KeyboardHeightChangedCallback onKeyboardHeightChanged,
                HardwareKeyboardChangedCallback onHardwareKeyboardChanged);

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            [return: MarshalAs(UnmanagedType.U1)]
            internal static extern bool nkb_hasInstance();

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_showKeyboard(byte[] text, int selectionStartPosition,
                int selectionEndPosition, byte[] configurationJSON);

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_hideKeyboard();

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_updateTextEdit(byte[] text, int selectionStartPosition,
                int selectionEndPosition);

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_requestTextEditUpdate();

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_restoreKeyboard();

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_enableUpdates();

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_disableUpdates();

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_enableHardwareKeyboardUpdates();

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_disableHardwareKeyboardUpdates();

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_saveCredentials(byte[] domain);

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_setTextFieldRect(int x, int y, int width, int height);

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_announce(byte[] message);

            [DllImport(LibraryName, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_setExtendedCallbacks(ref ExtendedCallbacks callbacks);
        }
    }

    // Text across the native boundary: NUL-terminated UTF-8 both ways.
    public static class NativeText
    {
        static readonly UTF8Encoding Utf8 = new UTF8Encoding(false, false);

        // The NUL-terminated UTF-8 bytes of `text`; null stays null. A NUL inside the text would
        // end it early on the native side, so NULs are left out. A lone surrogate becomes U+FFFD.
        public static byte[] Encode(string text)
        {
            if (text == null) return null;
            int start = 0;
            int end = 0;
            return EncodeField(text, ref start, ref end);
        }

        // As Encode, for a field's text with its selection: positions after a left-out NUL move
        // back with the text that follows it, so they still point at the same characters.
        public static byte[] EncodeField(string text, ref int selectionStart, ref int selectionEnd)
        {
            if (text == null) return null;
            if (text.IndexOf('\0') >= 0)
            {
                selectionStart -= NulsBefore(text, selectionStart);
                selectionEnd -= NulsBefore(text, selectionEnd);
                text = text.Replace("\0", string.Empty);
            }
            byte[] bytes = new byte[Utf8.GetByteCount(text) + 1];
            Utf8.GetBytes(text, 0, text.Length, bytes, 0);
            return bytes;
        }

        // Decodes a text that native code handed over and releases its buffer. Null reads as
        // the empty string; bytes that are not UTF-8 read as U+FFFD.
        public static string Take(IntPtr buffer)
        {
            if (buffer == IntPtr.Zero) return string.Empty;
            try
            {
                return Decode(buffer);
            }
            finally
            {
                nkb_freeString(buffer);
            }
        }

        static string Decode(IntPtr buffer)
        {
            int length = 0;
            while (Marshal.ReadByte(buffer, length) != 0) length++;
            byte[] bytes = new byte[length];
            Marshal.Copy(buffer, bytes, 0, length);
            return Utf8.GetString(bytes);
        }

        static int NulsBefore(string text, int position)
        {
            int limit = Math.Min(Math.Max(position, 0), text.Length);
            int count = 0;
            for (int i = 0; i < limit; i++)
            {
                if (text[i] == '\0') count++;
            }
            return count;
        }

        [DllImport(NativeKeyboardBridge.LibraryName, CallingConvention = CallingConvention.Cdecl)]
        static extern void nkb_freeString(IntPtr buffer);
    }
}
