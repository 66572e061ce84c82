// Handing a message to the desktop's mail program (xdg-email). The program opens its own
// compose window; whether the user then sends the message is not reported back, so a
// successful hand-over means only that the mail program took the message.
// xdg-email reads no part of the message from a file: subject, body and the attachments'
// paths are arguments, readable by every local user while the programs run (docs/output.md).
// Attachments go by file.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mail
{

struct TClientMessage {
    std::string To, Cc, Subject, Body; // UTF-8
    std::vector<std::string> Attachments;
};

// Whether an attachment's path (UTF-8, as the file system resolves it) holds only what no
// mail program's argument syntax reads: letters (also beyond ASCII), digits, ".", "_", "-",
// "@", "/" and single blanks inside a name. xdg-email hands the path on inside other programs'
// syntax: Thunderbird's compose string reads "'", "," and "=" (a name could add a Bcc or
// another file), the shell that decodes it splits blanks and expands "*", mailto: reads "&",
// "?" and "#".
bool IsPlainAttachmentPath(const std::string &path);
// A file name (UTF-8, no folder) reduced to those characters: every other byte becomes "-",
// blanks run together to one and leave the ends; "-" when nothing is left.
std::string PlainAttachmentName(const std::string &name);

// The argument list for xdg-email (program name first); false when an address fails its
// check (one address each, no CR or LF, not starting with "-", badField the field's name) or
// an attachment's path is not plain (badField "Příloha").
bool MailClientArguments(const TClientMessage &message, std::vector<std::string> &arguments, std::string &badField);

// Starts a program with an argument list (no shell) and waits for it; its exit status, or
// -1 when it could not be started.
using TProgramRunner = std::function<int(const std::vector<std::string> &arguments)>;
int RunProgram(const std::vector<std::string> &arguments);

} // namespace mail
