#include "VirtualDisplay.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Reads what Xvfb writes to its -displayfd: the display number and a newline.
int readDisplayNumber (int fd, int timeoutMs)
{
    std::string text;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (text.find ('\n') == std::string::npos)
    {
        const int left = (int) (end - juce::Time::getMillisecondCounter());
        pollfd p { fd, POLLIN, 0 };
        if (left <= 0 || poll (&p, 1, left) <= 0)
            return -1;
        char buffer[32];
        const auto n = read (fd, buffer, sizeof (buffer));
        if (n <= 0)
            return -1;
        text.append (buffer, (size_t) n);
    }
    return juce::String (text).getIntValue();
}
} // namespace

VirtualDisplay::VirtualDisplay (LastClientLeaving lastClientLeaving)
{
    // Numbers well above the usual ones: programs that find no DISPLAY use :0, and must never
    // end up on a server that goes away with this object. Xvfb refuses a number in use, so
    // parallel runs simply move on to the next one.
    const int first = 200 + (int) (getpid() % 300);
    for (int attempt = 0; attempt < 50 && number < 0; ++attempt)
        number = start (first + attempt, lastClientLeaving) ? first + attempt : -1;
    if (number < 0)
        failure = "Xvfb did not start (is the xvfb package installed?)";
}

bool VirtualDisplay::start (int display, LastClientLeaving lastClientLeaving)
{
    int fds[2];
    if (pipe (fds) != 0)
        return false;
    pid = fork();
    if (pid == 0)
    {
        close (fds[0]);
        const int devNull = open ("/dev/null", O_RDWR);
        dup2 (devNull, STDIN_FILENO);
        dup2 (devNull, STDOUT_FILENO);
        dup2 (devNull, STDERR_FILENO);
        const auto name = ":" + std::to_string (display);
        const auto fd = std::to_string (fds[1]);
        // Xvfb writes the display number to -displayfd once it accepts connections.
        const char* reset = lastClientLeaving == LastClientLeaving::resets ? "-reset" : "-noreset";
        execlp ("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp", reset, "-screen", "0",
                "1280x1024x24", (char*) nullptr);
        _exit (127);
    }
    close (fds[1]);
    const bool ready = pid > 0 && readDisplayNumber (fds[0], 20000) == display;
    close (fds[0]);
    if (! ready && pid > 0)
    {
        kill (pid, SIGTERM);
        waitpid (pid, nullptr, 0);
        pid = -1;
    }
    return ready;
}

VirtualDisplay::~VirtualDisplay()
{
    if (pid <= 0)
        return;
    kill (pid, SIGTERM);
    int status = 0;
    waitpid (pid, &status, 0);
}
