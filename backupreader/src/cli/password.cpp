#include "cli/password.h"

#include <cstdio>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

namespace {

std::optional<std::string> ReadLine(FILE *in)
{
    std::string line;
    for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in))
        line += static_cast<char>(c);
    if (line.empty() && std::feof(in))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::optional<std::string> Prompt()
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
    std::optional<std::string> password = ReadLine(stdin);
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
    return password;
}

} // namespace

std::optional<std::string> ReadPassword(bool fromStdin)
{
    if (fromStdin)
        return ReadLine(stdin);
    if (const char *variable = std::getenv("BACKUPREADER_PASSWORD"))
        return std::string(variable);
    if (isatty(STDIN_FILENO))
        return Prompt();
    return std::nullopt;
}

void Wipe(std::string &text)
{
    volatile char *bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}
