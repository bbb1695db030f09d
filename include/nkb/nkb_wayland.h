/* The Linux-on-Wayland device: the keyboard bridge typed into through text-input-unstable-v3 (an
 * on-screen keyboard such as squeekboard, or an input method such as fcitx5 or IBus).
 *
 * The game keeps its own Wayland connection and window; it hands the device its wl_display and
 * the wl_surface it draws in, and tells it each size its toplevel is configured to. The device
 * makes its own objects on that connection (a registry, the text input, a wl_keyboard of the
 * seat) on an event queue of its own, so it never sees the game's events nor the game its.
 *
 * The main loop contract: the bridge's main queue and clock run from the game's loop. The thread
 * that calls nkb_wayland_install is the main thread (nkb_initialize and every callback run on
 * it). The game polls, beside the display's file descriptor, the one nkb_wayland_get_fd gives
 * (readable when the bridge has work due), and calls nkb_wayland_dispatch:
 *   - after every read of the display's events (wl_display_dispatch, wl_display_read_events,
 *     wl_display_roundtrip...): the device's events were read into its queue and wait for it;
 *   - whenever the device's descriptor is readable;
 *   - or simply once per frame, for a game that renders continuously.
 * nkb_wayland_dispatch never blocks; it handles the device's events, runs the due work and
 * flushes the display. The device starts no thread of its own (a credential save runs on a
 * short-lived worker and answers on the main thread).
 *
 * Order matters: install the device before the surface is first committed with a buffer
 * (a text input made after its surface has the keyboard focus never gets `enter` from some
 * compositors), and call nkb_initialize after it.
 *
 * Texts are NUL-terminated UTF-8. Every function here is for the main thread only, and does
 * nothing (or answers false, -1, NULL) before nkb_wayland_install. */
#ifndef NKB_NKB_WAYLAND_H
#define NKB_NKB_WAYLAND_H

#include <stdbool.h>
#include <stdint.h>

#include "nkb/nkb.h"

#ifdef __cplusplus
extern "C" {
#endif

struct wl_display;
struct wl_surface;

/* Makes this process a Wayland device: the bridge's windows and screen become the surface, its
 * keyboard the compositor's text input. `display` and `surface` stay the game's; they must
 * outlive the device (nkb_wayland_uninstall first). Answers false, and logs why, when either is
 * null or the compositor offers no zwp_text_input_manager_v3 (the bridge then runs as on a
 * machine without a keyboard: its time-outs move it on). Installing again replaces the device. */
NKB_API bool nkb_wayland_install(struct wl_display* display, struct wl_surface* surface);

/* Releases the device's Wayland objects and its descriptor. Call it before the surface or the
 * display goes. The bridge stays, on a device that can no longer type. */
NKB_API void nkb_wayland_uninstall(void);

/* The descriptor to poll for reading (POLLIN): readable when the bridge has work due. Valid
 * from nkb_wayland_install to nkb_wayland_uninstall; -1 without a device. */
NKB_API int nkb_wayland_get_fd(void);

/* Handles the device's Wayland events already read from the display, runs the bridge's due
 * work, and flushes the display. Never blocks. */
NKB_API void nkb_wayland_dispatch(void);

/* The game's toplevel was configured to width x height (surface-local units, as
 * xdg_toplevel.configure gives them; 0 means "unchanged") and draws at `scale` buffer pixels per
 * unit (1 unless the game calls wl_surface_set_buffer_scale). Call it from the game's configure
 * handler. The on-screen keyboard's height is how much of the height the compositor takes away
 * while a field is being edited; heights reach the engine in pixels, times `scale`. */
NKB_API void nkb_wayland_surface_configured(int32_t width, int32_t height, int32_t scale);

/* The domain this program stands for, as a browser page stands for its host: nkb_saveCredentials
 * stores a credential in the Secret Service only for this domain or a parent domain of it
 * ("example.com" for "login.example.com"), and refuses any other with a log line. NULL or "" (the
 * default) refuses every save. */
NKB_API void nkb_wayland_set_app_domain(const char* domain);

/* The device as a JSON object, for tools and tests: "installed"; "surface" {"width", "height",
 * "fullHeight" (the height without a keyboard), "scale"}; "keyboardHeight" (surface units);
 * "hardwareKeyboard"; "seatKeyboard" (the seat has a keyboard now, of any kind); "textInput"
 * {"available" (the compositor offers text input), "entered" (the compositor gave the surface
 * text-input focus), "enabled", "commits" (requests committed), "contentPurpose",
 * "contentHints" (the protocol's values), "surroundingText" (null for a secure field, whose text
 * the input method never gets), "cursor", "anchor" (UTF-8 bytes into it), "cursorRectangle"
 * [x, y, width, height] (surface units)}, as last committed; and "bridge": the bridge's state
 * ("state", "keyboardVisible", heights, "currentView", a secure text as bullets). Free with
 * nkb_freeString. */
NKB_API char* nkb_wayland_snapshot(void);

#ifdef __cplusplus
}
#endif

#endif /* NKB_NKB_WAYLAND_H */
