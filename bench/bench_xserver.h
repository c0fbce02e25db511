// A private X server for the benchmarks that need a display: Xvfb on a free display, no
// window manager (nothing is managed, nothing decorates), gone with the benchmark.
#pragma once

#include <sys/types.h>

namespace zq::bench {

// Starts Xvfb and points DISPLAY at it; its process id, 0 when it did not come up. Call it
// before opening any X connection (and before forking helpers that need the display).
pid_t StartXServer();
// Ends the server started by StartXServer.
void StopXServer(pid_t server);

}  // namespace zq::bench
