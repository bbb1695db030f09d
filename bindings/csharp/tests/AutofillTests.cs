// Autofill reaching the engine, and saving the autofilled credentials.
using System.Linq;

namespace Nkb.Tests
{
    static class AutofillTests
    {
        [Test]
        static void AutofilledTextReachesTheEngineWithItsType()
        {
            using (CallbackRecorder recorder = Session.Start())
            {
                Session.Show("", new KeyboardConfiguration { AutofillType = AutofillType.Username });
                Check.Equal(1L, Session.View().AutofillType, "the user-name input has the focus");

                Check.True(SimulatedDevice.Autofill(AutofillType.Username, "jürgen.ß@例え.jp"), "user name filled");
                Check.True(SimulatedDevice.Autofill(AutofillType.Password, "pä55 wörd"), "password filled");
                Check.Sequence(new[] { "autofill 1 jürgen.ß@例え.jp", "autofill 2 pä55 wörd" },
                    recorder.EventsStartingWith("autofill"), "autofill events with their types");
            }
        }

        sealed class CredentialCase
        {
            public string Name;
            public string Domain = "example.com";
            public string Username;
            public string Password;
            public string NewPassword;
            public string StoreFailure;
            public string SavedPassword;  // null: nothing saved
            public string[] Log;
        }

        [Test]
        static void SavingCredentials()
        {
            var cases = new[]
            {
                new CredentialCase
                {
                    Name = "user name and password", Username = "ana", Password = "s3cr€t",
                    SavedPassword = "s3cr€t", Log = new[] { "Saved credentials successfully" },
                },
                new CredentialCase
                {
                    Name = "new password instead", Username = "ana", NewPassword = "n3w-pässword",
                    SavedPassword = "n3w-pässword",
                    Log = new[] { "Password not filled in, checking new password instead", "Saved credentials successfully" },
                },
                new CredentialCase
                {
                    Name = "no user name", Password = "s3cr€t",
                    Log = new[] { "Username not filled in" },
                },
                new CredentialCase
                {
                    Name = "no domain", Domain = null, Username = "ana", Password = "s3cr€t",
                    Log = new[] { "Domain not given, credentials not saved" },
                },
                new CredentialCase
                {
                    Name = "store refuses", Username = "ana", Password = "s3cr€t", StoreFailure = "store locked",
                    Log = new[] { "Save credentials failed with error: store locked" },
                },
            };
            foreach (CredentialCase c in cases)
            {
                SimulatedDevice.Reset();
                using (Session.Start())
                {
                    Fill(AutofillType.Username, c.Username);
                    Fill(AutofillType.Password, c.Password);
                    Fill(AutofillType.NewPassword, c.NewPassword);
                    if (c.StoreFailure != null) SimulatedDevice.SetCredentialStoreFailure(c.StoreFailure);
                    SimulatedDevice.TakeLog();

                    NativeKeyboardBridge.SaveCredentials(c.Domain);
                    SimulatedDevice.Advance(0.5);

                    string[] log = SimulatedDevice.TakeLog();
                    Check.Sequence(c.Log, log, c.Name + ": log");
                    string password = c.Password ?? c.NewPassword;
                    Check.True(log.All(line => !line.Contains(password)), c.Name + ": no password in the log");
                    if (c.SavedPassword != null)
                    {
                        Check.True(SimulatedDevice.CredentialSaved("example.com", c.Username, c.SavedPassword),
                            c.Name + ": the credential is stored");
                    }
                    else
                    {
                        Check.True(!SimulatedDevice.CredentialSaved("example.com", c.Username ?? "", password),
                            c.Name + ": nothing is stored");
                    }
                }
            }
        }

        // Focuses the input for `type`, as a sign-up form would, and lets autofill fill it.
        static void Fill(AutofillType type, string text)
        {
            if (text == null) return;
            Session.Show("", new KeyboardConfiguration { AutofillType = type });
            Check.True(SimulatedDevice.Autofill(type, text), "autofill of " + type);
        }
    }
}
