#include "cli/password.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {

// One line of standard input into secret, its line ending dropped.  Read a
// byte at a time with read(2): no stdio buffer keeps a copy, and what follows
// the line stays unread.
bool ReadLine(br::SecretPage &secret)
{
    char *text = reinterpret_cast<char *>(secret.Data());
    const std::size_t room = secret.Size();
    std::size_t length = 0;
    bool any = false, fits = text != nullptr, ended = false;
    for (char c = 0;;) {
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (c == '\n') {
            ended = true;
            break;
        }
        any = true;
        if (fits && length + 1 < room)
            text[length++] = c;
        else
            fits = false;
        c = 0;
    }
    if (!fits) {
        if (text != nullptr)
            explicit_bzero(text, length);
        return false;
    }
    if (length > 0 && text[length - 1] == '\r')
        --length;
    text[length] = '\0';
    return any || ended;
}

bool Prompt(br::SecretPage &secret)
{
    std::fputs("Backup password: ", stderr);
    std::fflush(stderr);
    termios saved{}, quiet{};
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool read = ReadLine(secret);
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
    return read;
}

// The variable's value, then its text overwritten where the process keeps it
// (/proc/PID/environ shows that memory) and the variable removed.
bool TakeFromEnvironment(br::SecretPage &secret)
{
    char *value = std::getenv("BACKUPREADER_PASSWORD");
    if (value == nullptr)
        return false;
    const std::size_t length = std::strlen(value);
    const bool fits = secret.Data() != nullptr && length < secret.Size();
    if (fits)
        std::memcpy(secret.Data(), value, length + 1);
    // Erased even when it did not fit, and before unsetenv, after which the text can no longer be
    // found through the variable.
    explicit_bzero(value, length);
    unsetenv("BACKUPREADER_PASSWORD");
    return fits;
}

} // namespace

bool ReadPassword(bool fromStdin, br::SecretPage &secret)
{
    if (fromStdin)
        return ReadLine(secret);
    if (std::getenv("BACKUPREADER_PASSWORD") != nullptr)
        return TakeFromEnvironment(secret);
    if (isatty(STDIN_FILENO))
        return Prompt(secret);
    return false;
}
