// A peer's refusal in the system's words: the bus's own errors as sentences, an escaped
// exception of the service's implementation as an internal failure, a service's message as is.
#include "Platform/Desktop/BusErrors.h"
#include "Tests/Support/QtPrint.h"

#include <gtest/gtest.h>

// Feeds busErrorText an error name, a message and the service's display name, and compares the
// sentence that comes back. The name alone settles some cases, the message's content others, and a
// message that is plain prose passes through.
TEST(BusErrors, TextsFromTheErrorAndTheMessage) {
    // A traceback or an exception's name at the start marks an internal failure even under an
    // ordinary error name, while "Errors are reported here" must not be taken for one. Only a
    // message's first line is kept, and an unknown error without a message gives an empty text.
    const struct {
        const char* name;
        const char* message;
        const char* text;
    } cases[] = {
        {"org.freedesktop.DBus.Python.KeyError", "KeyError: 'Powered'", "NetworkManager failed with an internal error"},
        {"org.freedesktop.NetworkManager.Failed", "Traceback (most recent call last):\n  File \"x\"",
         "NetworkManager failed with an internal error"},
        {"org.freedesktop.NetworkManager.Failed", "AttributeError: 'NoneType' object",
         "NetworkManager failed with an internal error"},
        {"org.gtk.GDBus.UnmappedGError.Quark._g_2dio_2derror_2dquark.Code1", "boom",
         "NetworkManager failed with an internal error"},
        {"org.freedesktop.DBus.Error.ServiceUnknown", "The name is not activatable", "NetworkManager isn't running"},
        {"org.freedesktop.DBus.Error.NoReply", "", "NetworkManager didn't answer in time"},
        {"org.freedesktop.PolicyKit1.Error.NotAuthorized", "", "this account isn't allowed to do that"},
        {"org.freedesktop.NetworkManager.PermissionDenied", "not now\nsecond line", "not now"},
        {"org.freedesktop.NetworkManager.Failed", "Errors are reported here", "Errors are reported here"},
        {"org.example.Refused", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::busErrorText(c.name, QString::fromUtf8(c.message), "NetworkManager"),
                  QString::fromUtf8(c.text))
            << c.name;
}
