#pragma once
// Our stand-in for the platform's top-level windows and message pump, on SDL2.
// Events reach each window's procedure as messages with the platform's
// numbers (a close request arrives as WM_SYSCOMMAND with SC_CLOSE, focus as
// WM_ACTIVATE and WM_SETFOCUS/WM_KILLFOCUS, keys as WM_KEYDOWN/WM_SYSKEYDOWN
// with virtual-key codes). The same pump feeds the input devices. Main thread only.
#include <cstdint>
#include <string>

#include "platform/sys/DisplayMode.h"

namespace orka::platform {

using NativeWindow = void*;
// (window, message, wParam, lParam) -> result.
using WindowProc = intptr_t (*)(NativeWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

constexpr uint32_t WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006, WM_PAINT = 0x000F,
                   WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_CLOSE = 0x0010, WM_QUIT = 0x0012,
                   WM_SHOWWINDOW = 0x0018, WM_SETCURSOR = 0x0020, WM_NCDESTROY = 0x0082, WM_NCHITTEST = 0x0084,
                   WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104,
                   WM_SYSKEYUP = 0x0105, WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112, WM_MOUSEMOVE = 0x0200,
                   WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
                   WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MOUSEWHEEL = 0x020A;
constexpr uintptr_t SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                    SC_CLOSE = 0xF060, SC_KEYMENU = 0xF100, SC_RESTORE = 0xF120, SC_MONITORPOWER = 0xF170;
// WM_SIZE's size types.
constexpr uintptr_t SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2, SIZE_MAXSHOW = 3, SIZE_MAXHIDE = 4;
constexpr intptr_t HTCLIENT = 1;
constexpr uintptr_t IDCANCEL = 2;
constexpr uintptr_t WA_INACTIVE = 0, WA_ACTIVE = 1;
constexpr uintptr_t VK_F4 = 0x73, VK_F10 = 0x79;
constexpr uintptr_t VK_END = 0x23, VK_HOME = 0x24;
constexpr int SM_CYCAPTION = 4, SM_CXFRAME = 32, SM_CYFRAME = 33;

struct WindowDesc {
  std::string title;
  int x = 0, y = 0;
  int width = 0, height = 0;  // client area
  bool popup = false;         // no frame (full screen)
  bool topmost = false;
};

// Whether windows can be made (a display answers).
bool windowSystemAvailable();
// A new hidden window whose messages go to proc; null when no display answers
// or the window cannot be made (the reason is in windowSystemError()).
NativeWindow createWindow(const WindowDesc& desc, WindowProc proc);
const std::string& windowSystemError();
// A window that needs no display server: it has the size it was made with and
// takes messages, but nothing is shown and no events arrive for it.
NativeWindow createHeadlessWindow(const WindowDesc& desc, WindowProc proc);
// The size of the desktop's current display mode; false when no display answers.
bool getDesktopSize(int& width, int& height);
// Sends WM_DESTROY and WM_NCDESTROY, then destroys it.
void destroyWindow(NativeWindow window);
bool isWindow(NativeWindow window);
void showWindow(NativeWindow window, bool show);
// Raises the window and gives it the keyboard focus.
void setForegroundWindow(NativeWindow window);
bool getWindowPosition(NativeWindow window, int& x, int& y);
bool getClientSize(NativeWindow window, int& width, int& height);
// Where the desktop's pointer is in the window's client area; false while the
// pointer is over no part of it (or over another window, or headless).
bool getPointerInWindow(NativeWindow window, int& x, int& y);
// Grows (or shrinks) the client area by the differences, the window's position
// kept; false for a headless window or none, which stay as they are.
bool resizeWindowBy(NativeWindow window, int widthChange, int heightChange);
void setCursorHidden(bool hidden);
// Keeps the keyboard, the window manager's own keys included, with the window
// (on) or lets it go; false for a window without a display.
bool setKeyboardGrab(NativeWindow window, bool grab);
bool hasKeyboardGrab(NativeWindow window);
// The display's gamma ramp for the window: 1 leaves colours as they are.
// False where the display offers no ramp (and for a window of no display);
// the reason is then in windowSystemError().
bool setWindowGamma(NativeWindow window, float gamma);
// Frames belong to the window manager: a window's client area is the size it was made with.
int getSystemMetric(int index);

// The default handling of a message (what a procedure calls for what it does not handle itself).
intptr_t defWindowProc(NativeWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Calls the window's procedure now.
intptr_t sendMessage(NativeWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues WM_QUIT: the next pump delivers it to every window and answers false.
void postQuitMessage();
// Delivers every pending event as messages; false when a quit message was delivered.
bool pumpMessages();

// SIGTERM, SIGINT and SIGHUP post the quit message: the next pump on the main thread
// delivers it. SDL's own handlers for them stay off.
void installQuitSignals();
// Whether a quit signal arrived and was not yet pumped (tests).
bool quitSignalPending();
// While a modal box holds the main thread no pump comes: a quit signal then
// ends the process at once, as the signal's default does.
void setModalBoxOpen(bool open);

// While on and standard input is a terminal, each pump reads the bytes typed
// there (the terminal without line editing or echo) and sends each to the
// headless windows as WM_CHAR; the grave accent also presses the console key
// (scan code 0x29) on the virtual keyboard for a moment. Off restores the terminal.
void setTerminalInput(bool on);
// The same for bytes from any source (tests); the terminal path ends here.
void deliverTypedBytes(const std::string& bytes);
// The virtual keyboard's console key is let go this long after a grave accent.
constexpr double c_consoleKeyHoldSeconds = 0.1;

// The desktop clipboard's text; empty when it holds none or no display answers.
// Reading leaves the clipboard as it was.
std::string getClipboardText();
bool setClipboardText(const std::string& text);

// Display modes. The current mode comes from the display; the mode kept as the
// desktop's (the "registry" mode) is the key store's (DisplayMode.h).
// Size, bits and refresh of the desktop's current mode; false when no display answers.
bool getCurrentDisplayMode(DisplayModeRecord& mode);
// The stored desktop mode, else the current one; false when neither is known.
bool getRegistryDisplayMode(DisplayModeRecord& mode);
// Keeps the mode as the desktop's. reset would also switch the screen to it;
// the game never changes the desktop's mode here, so there is nothing to switch back.
bool setRegistryDisplayMode(const DisplayModeRecord& mode, bool reset);

enum class MessageBoxAnswer { Abort, Retry, Ignore, NoDisplay };
// A display server is named in the environment and answers.
bool errorMessageBoxAvailable();
// An error box without owner window: the caption, the text and the buttons
// Abort, Retry and Ignore. NoDisplay (nothing shown) when no display answers.
MessageBoxAnswer showErrorMessageBox(const std::string& caption, const std::string& text);
// A box without owner window with the caption, the text and one OK button;
// returns once it is closed. False (nothing shown) when no display answers.
bool showOkMessageBox(const std::string& caption, const std::string& text);

}  // namespace orka::platform
