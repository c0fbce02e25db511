// Window messages to windows of other processes: SendMessage and PostMessage on proxies
// (the window system's g_sendToForeign and g_postToForeign), and serving the messages
// other processes send and post here.
#pragma once

#include <optional>

#include "windows.h"
#include "x11/bus_core.h"

namespace zq::x11 {

std::optional<LRESULT> SendToForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Safe on any thread: off the program's thread the post waits in an outbox until the
// program next looks at its queue.
std::optional<BOOL> PostToForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sends what platform threads posted meanwhile (program's thread).
void FlushOutbox();

Answer ServeMessage(const Request& request, const RequestPayload* payload);
void ServePost(const Post& post);

}  // namespace zq::x11
