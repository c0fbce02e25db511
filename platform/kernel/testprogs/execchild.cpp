// A program of the suite that WinExec tests start. Its tail is "<record file> <mode> ...":
// it writes what it was started with (lpCmdLine, nCmdShow, argv, pid and the hand-over
// variables) into the record file (a DOS path), then behaves as the mode says:
//   run     take a moment, write the record, report start-up, stay a little while
//   exit    write the record and return at once (start-up is reported at exit)
//   crash   write the record and die at once without reporting
//   silent  write the record, never report until long after the parent stopped waiting,
//           then note "alive" (the late report must not kill it)
//   exec    write the record and exec a native program (which must not hold the pipe)
#include <windows.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kernel/cmdline.h"
#include "kernel/dospath.h"
#include "kernel/startup.h"

namespace {

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

std::vector<std::string> OwnArgv() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
}

std::string Variable(const char* name) {
    const char* v = getenv(name);
    return v ? std::string("=") + v : std::string(" unset");
}

std::string Record(LPCSTR cmdLine, int cmdShow) {
    std::ostringstream out;
    out << "cmdline=" << cmdLine << '\n' << "cmdshow=" << cmdShow << '\n';
    out << "pid=" << getpid() << '\n';
    std::vector<std::string> args = OwnArgv();
    out << "argc=" << args.size() << '\n';
    for (size_t i = 1; i < args.size(); ++i) out << "argv" << i << '=' << args[i] << '\n';
    for (const char* name : {zq::kernel::kCmdLineVariable, zq::kernel::kCmdShowVariable,
                             zq::kernel::kStartFdVariable, "ZQ_TEST_INHERITED"})
        out << "env " << name << Variable(name) << '\n';
    return out.str();
}

bool Append(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int cmdShow) {
    std::vector<std::string> words = zq::kernel::SplitWords(cmdLine);
    std::string file;
    if (words.empty() || !zq::kernel::DosToNative(words[0], file)) return 2;
    std::string mode = words.size() > 1 ? words[1] : "run";

    if (mode == "run") Pause(150);
    if (!Append(file, Record(cmdLine, cmdShow))) return 1;

    if (mode == "exit") return 0;
    if (mode == "crash") _exit(3);
    if (mode == "exec") {
        char sleepProgram[] = "/bin/sleep", seconds[] = "2";
        char* argv[] = {sleepProgram, seconds, nullptr};
        execv(argv[0], argv);
        return 1;
    }
    if (mode == "silent") {
        Pause(1500);
        zq::kernel::SignalStarted();
        Append(file, "alive\n");
        return 0;
    }
    zq::kernel::SignalStarted();
    Pause(300);
    return 0;
}
