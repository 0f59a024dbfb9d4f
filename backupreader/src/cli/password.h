/*
** Where the command-line tool gets the password of an encrypted backup:
** never from its own arguments, which every user of the machine can read.
*/
#ifndef PASSWORD_H
#define PASSWORD_H

#include <optional>
#include <string>

// One line of standard input when fromStdin is set; else BACKUPREADER_PASSWORD;
// else, when standard input is a terminal, a prompt on the terminal without
// echo.  Nothing when none of these gives one.
std::optional<std::string> ReadPassword(bool fromStdin);

// Overwrites the text before it is freed.
void Wipe(std::string &text);

#endif
