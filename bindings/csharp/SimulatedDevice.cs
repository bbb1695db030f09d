// SPDX-License-Identifier: MIT
// The simulated device of libnkb, for a game team's own tests: a phone or tablet with a soft
// keyboard, a manual clock, user actions and a credential store, on which the bridge runs
// without a device.
//
// The thread that calls Reset becomes the main thread: every call here but Uptime is made on it,
// and the bridge's events are raised on it, from inside Advance and the user actions.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.InteropServices;

namespace Nkb
{
    public static class SimulatedDevice
    {
        // A fresh default phone: clock at 0, no bridge, nothing scheduled.
        public static void Reset()
        {
            Reset((string)null);
        }

        public static void Reset(SimulatedDeviceProfile profile)
        {
            Reset(profile == null ? null : profile.ToJson());
        }

        // False (and the default phone) when the profile is not a JSON object.
        public static bool Reset(string profileJson)
        {
            return Native.nkb_sim_reset(NativeText.Encode(profileJson));
        }

        // Seconds since the last reset, on the device's clock. Any thread.
        public static double Uptime
        {
            get { return Native.nkb_sim_uptime(); }
        }

        // Moves the clock forward, running the main-queue work that falls due, in order.
        public static void Advance(double seconds)
        {
            Native.nkb_sim_advance(seconds);
        }

        // The user actions on the focused input answer false when no input has the focus.

        // One key press per user-perceived character.
        public static bool Type(string text)
        {
            return Native.nkb_sim_type(NativeText.Encode(text));
        }

        public static bool Paste(string text)
        {
            return Native.nkb_sim_paste(NativeText.Encode(text));
        }

        public static bool PressReturn()
        {
            return Native.nkb_sim_pressReturn();
        }

        public static bool PressDelete()
        {
            return Native.nkb_sim_pressDelete();
        }

        public static bool Select(int start, int end)
        {
            return Native.nkb_sim_select(start, end);
        }

        // The input method marks `text` in place of the marked text (or the selection), selecting
        // from `selectedStart` to `selectedEnd` inside it; an empty text removes the marked text.
        public static void SetMarkedText(string text, int selectedStart, int selectedEnd)
        {
            Native.nkb_sim_setMarkedText(NativeText.Encode(text), selectedStart, selectedEnd);
        }

        // The input method commits its marked text as it stands.
        public static void UnmarkText()
        {
            Native.nkb_sim_unmarkText();
        }

        public static bool DismissKeyboard()
        {
            return Native.nkb_sim_dismissKeyboard();
        }

        public static void SetHardwareKeyboard(bool attached)
        {
            Native.nkb_sim_setHardwareKeyboard(attached);
        }

        // Puts `text` into the input that serves `type`, focused or not; false when none does.
        public static bool Autofill(AutofillType type, string text)
        {
            return Native.nkb_sim_autofill((long)type, NativeText.Encode(text));
        }

        // Makes the credential store refuse every save with `message`; null accepts again.
        public static void SetCredentialStoreFailure(string message)
        {
            Native.nkb_sim_setCredentialStoreFailure(NativeText.Encode(message));
        }

        // Whether the store holds exactly this credential.
        public static bool CredentialSaved(string domain, string account, string password)
        {
            return Native.nkb_sim_credentialSaved(NativeText.Encode(domain),
                NativeText.Encode(account), NativeText.Encode(password));
        }

        public static string SnapshotJson()
        {
            return NativeText.Take(Native.nkb_sim_snapshot());
        }

        public static DeviceSnapshot Snapshot()
        {
            return new DeviceSnapshot(AsObject(JsonReader.Parse(SnapshotJson())));
        }

        // The system log lines written since the last call.
        public static string[] TakeLog()
        {
            var lines = JsonReader.Parse(NativeText.Take(Native.nkb_sim_takeLog())) as List<object>;
            if (lines == null) throw new FormatException("the log is not a JSON array");
            return lines.ConvertAll(line => (string)line).ToArray();
        }

        internal static Dictionary<string, object> AsObject(object value)
        {
            var members = value as Dictionary<string, object>;
            if (members == null) throw new FormatException("expected a JSON object");
            return members;
        }

        static class Native
        {
            const string Library = NativeKeyboardBridge.LibraryName;

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            [return: MarshalAs(UnmanagedType.U1)]
            internal static extern bool nkb_sim_reset(byte[] profileJSON);

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            internal static extern double nkb_sim_uptime();

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_sim_advance(double seconds);

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            [return: MarshalAs(UnmanagedType.U1)]
            internal static extern bool nkb_sim_type(byte[] text);

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            [return: MarshalAs(UnmanagedType.U1)]
            internal static extern bool nkb_sim_paste(byte[] text);

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            [return: MarshalAs(UnmanagedType.U1)]
            internal static extern bool nkb_sim_pressReturn();

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            [return: MarshalAs(UnmanagedType.U1)]
            internal static extern bool nkb_sim_pressDelete();

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            [return: MarshalAs(UnmanagedType.U1)]
            internal static extern bool nkb_sim_select(int start, int end);

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            [return: MarshalAs(UnmanagedType.U1)]
            internal static extern bool nkb_sim_dismissKeyboard();

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_sim_setMarkedText(byte[] text, int selectedStart,
                int selectedEnd);

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_sim_unmarkText();

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_sim_setHardwareKeyboard(
                [MarshalAs(UnmanagedType.U1)] bool attached);

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            [return: MarshalAs(UnmanagedType.U1)]
            internal static extern bool nkb_sim_autofill(long autofillType, byte[] text);

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            internal static extern void nkb_sim_setCredentialStoreFailure(byte[] message);

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            [return: MarshalAs(UnmanagedType.U1)]
            internal static extern bool nkb_sim_credentialSaved(byte[] domain, byte[] account,
                byte[] password);

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            internal static extern IntPtr nkb_sim_snapshot();

            [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
            internal static extern IntPtr nkb_sim_takeLog();
        }
    }

    // Overrides of the stock phone or tablet; what is left null keeps the stock value.
    public sealed class SimulatedDeviceProfile
    {
        public string Device { get; set; }  // "phone" or "tablet"
        public long? Idiom { get; set; }
        public double? Scale { get; set; }
        public double? NativeScale { get; set; }
        public double? ScreenWidth { get; set; }  // points
        public double? ScreenHeight { get; set; }
        public double? KeyboardHeight { get; set; }
        public double? SuggestionBarHeight { get; set; }
        public double? AnimationSeconds { get; set; }
        public bool? HardwareKeyboard { get; set; }

        public string ToJson()
        {
            var members = new List<string>();
            if (Device != null) members.Add("\"device\":\"" + Device.Replace("\\", "\\\\").Replace("\"", "\\\"") + "\"");
            if (Idiom.HasValue) members.Add("\"idiom\":" + Idiom.Value.ToString(CultureInfo.InvariantCulture));
            AddNumber(members, "scale", Scale);
            AddNumber(members, "nativeScale", NativeScale);
            AddNumber(members, "screenWidth", ScreenWidth);
            AddNumber(members, "screenHeight", ScreenHeight);
            AddNumber(members, "keyboardHeight", KeyboardHeight);
            AddNumber(members, "suggestionBarHeight", SuggestionBarHeight);
            AddNumber(members, "animationSeconds", AnimationSeconds);
            if (HardwareKeyboard.HasValue) members.Add("\"hardwareKeyboard\":" + (HardwareKeyboard.Value ? "true" : "false"));
            return "{" + string.Join(",", members.ToArray()) + "}";
        }

        static void AddNumber(List<string> members, string key, double? value)
        {
            if (!value.HasValue) return;
            members.Add("\"" + key + "\":" + value.Value.ToString("R", CultureInfo.InvariantCulture));
        }
    }

    // The device and the bridge at one moment. Heights are in points.
    public sealed class DeviceSnapshot
    {
        internal DeviceSnapshot(Dictionary<string, object> json)
        {
            Uptime = Number(json, "uptime");
            State = json.ContainsKey("state") ? json["state"] as string : null;
            KeyboardVisible = Flag(json, "keyboardVisible");
            CurrentKeyboardHeight = Number(json, "currentKeyboardHeight");
            LastKeyboardHeight = Number(json, "lastKeyboardHeight");
            SoftKeyboardShown = Flag(json, "softKeyboardShown");
            SoftKeyboardHeight = Number(json, "softKeyboardHeight");
            HardwareKeyboard = Flag(json, "hardwareKeyboard");
            object view;
            if (json.TryGetValue("currentView", out view) && view != null)
            {
                CurrentView = new ViewSnapshot(SimulatedDevice.AsObject(view));
            }
            object said;
            var announcements = json.TryGetValue("announcements", out said) ? said as List<object> : null;
            Announcements = announcements == null
                ? new string[0]
                : announcements.ConvertAll(message => message as string).ToArray();
        }

        public double Uptime { get; private set; }
        // The bridge's state by name ("Hidden", "Visible", ...); null without a bridge.
        public string State { get; private set; }
        public bool KeyboardVisible { get; private set; }
        public double CurrentKeyboardHeight { get; private set; }
        public double LastKeyboardHeight { get; private set; }
        public bool SoftKeyboardShown { get; private set; }
        public double SoftKeyboardHeight { get; private set; }
        public bool HardwareKeyboard { get; private set; }
        // The bridge's current input; null without a bridge.
        public ViewSnapshot CurrentView { get; private set; }
        // What the screen reader was asked to say (Announce) since the reset, in order.
        public string[] Announcements { get; private set; }

        internal static double Number(Dictionary<string, object> json, string key)
        {
            object value;
            return json.TryGetValue(key, out value) && value is double ? (double)value : 0;
        }

        internal static bool Flag(Dictionary<string, object> json, string key)
        {
            object value;
            return json.TryGetValue(key, out value) && value is bool && (bool)value;
        }
    }

    // The bridge's current input view. The traits are the platform's own values.
    public sealed class ViewSnapshot
    {
        internal ViewSnapshot(Dictionary<string, object> json)
        {
            object kind;
            Kind = json.TryGetValue("kind", out kind) ? kind as string : null;
            AutofillType = (long)DeviceSnapshot.Number(json, "autofillType");
            object text;
            Text = json.TryGetValue("text", out text) ? text as string : null;
            SelectionStart = (int)DeviceSnapshot.Number(json, "selectionStart");
            SelectionEnd = (int)DeviceSnapshot.Number(json, "selectionEnd");
            KeyboardType = (int)DeviceSnapshot.Number(json, "keyboardType");
            AutocorrectionType = (int)DeviceSnapshot.Number(json, "autocorrectionType");
            AutocapitalizationType = (int)DeviceSnapshot.Number(json, "autocapitalizationType");
            ReturnKeyType = (int)DeviceSnapshot.Number(json, "returnKeyType");
            SecureTextEntry = DeviceSnapshot.Flag(json, "secureTextEntry");
            FirstResponder = DeviceSnapshot.Flag(json, "firstResponder");
            object marked;
            var range = json.TryGetValue("markedRange", out marked) ? marked as List<object> : null;
            if (range != null && range.Count == 2)
            {
                MarkedStart = (int)(double)range[0];
                MarkedEnd = (int)(double)range[1];
            }
            else
            {
                MarkedStart = MarkedEnd = -1;
            }
            object label;
            Label = json.TryGetValue("label", out label) ? label as string : null;
            object placeholder;
            Placeholder = json.TryGetValue("placeholder", out placeholder) ? placeholder as string : null;
            object rect;
            var field = json.TryGetValue("fieldRect", out rect) ? rect as Dictionary<string, object> : null;
            if (field != null)
            {
                FieldRect = new[]
                {
                    DeviceSnapshot.Number(field, "x"), DeviceSnapshot.Number(field, "y"),
                    DeviceSnapshot.Number(field, "width"), DeviceSnapshot.Number(field, "height"),
                };
            }
        }

        // The game's field rectangle in points (x, y, width, height); null without one.
        public double[] FieldRect { get; private set; }
        // The field's name and hint from the configuration; null for none.
        public string Label { get; private set; }
        public string Placeholder { get; private set; }

        public string Kind { get; private set; }  // "singleLine" or "multiline"
        public long AutofillType { get; private set; }
        // A secure view's text is given as bullets, one per character.
        public string Text { get; private set; }
        public int SelectionStart { get; private set; }
        public int SelectionEnd { get; private set; }
        public int KeyboardType { get; private set; }
        public int AutocorrectionType { get; private set; }
        public int AutocapitalizationType { get; private set; }
        public int ReturnKeyType { get; private set; }
        public bool SecureTextEntry { get; private set; }
        public bool FirstResponder { get; private set; }
        // The input method's marked text, in UTF-16 code units; -1, -1 when nothing is marked.
        public int MarkedStart { get; private set; }
        public int MarkedEnd { get; private set; }
    }
}
