// The steps that open every keyboard session of the tests.
namespace Nkb.Tests
{
    static class Session
    {
        // Long enough for the pump to take a request and for the keyboard to finish sliding.
        public const double SettleSeconds = 1.0;

        // Creates the bridge on the device that the runner has reset, starts its pump, and
        // records its events.
        public static CallbackRecorder Start()
        {
            var recorder = new CallbackRecorder();
            NativeKeyboardBridge.Initialize();
            NativeKeyboardBridge.EnableUpdates();
            return recorder;
        }

        // Shows the keyboard for a field holding `text`, caret at its end, and lets it settle.
        public static void Show(string text, KeyboardConfiguration configuration)
        {
            NativeKeyboardBridge.ShowKeyboard(text, text.Length, text.Length, configuration);
            SimulatedDevice.Advance(SettleSeconds);
        }

        public static void Hide()
        {
            NativeKeyboardBridge.HideKeyboard();
            SimulatedDevice.Advance(SettleSeconds);
        }

        public static ViewSnapshot View()
        {
            return SimulatedDevice.Snapshot().CurrentView;
        }
    }
}
