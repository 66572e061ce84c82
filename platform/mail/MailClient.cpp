// xdg-email hand-over: the argument list and the start of the program without a shell.
#include "MailClient.h"

#include "SmtpMailer.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. RunProgram passes environ on, so the child gets
// this process's environment.
extern char **environ;

namespace mail
{

namespace
{

// Multi-byte UTF-8 letters pass byte by byte through the first test. Blank and "/" are left out
// because the callers treat them differently.
bool PlainByte(unsigned char c)
{
    // "@" stays: the bank's document names carry it, and no mail program's syntax reads it in a value
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == '@';
}

} // namespace

bool IsPlainAttachmentPath(const std::string &path)
{
    // Blanks are judged by their neighbours: "/a b.pdf" passes, while "/a /b" and two blanks in a
    // row do not.
    if (path.empty())
        return false;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c == ' ') {
            // a blank only between two characters of one name
            if (i == 0 || i + 1 == path.size() || path[i - 1] == ' ' || path[i - 1] == '/' || path[i + 1] == ' ' ||
                path[i + 1] == '/')
                return false;
        } else if (c != '/' && !PlainByte(c)) {
            return false;
        }
    }
    return true;
}

std::string PlainAttachmentName(const std::string &name)
{
    // "a  b(1).pdf" becomes "a b-1-.pdf". A "/" is replaced too, so the result stays a single
    // name.
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += PlainByte(c) ? ch : '-';
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out.empty() ? std::string("-") : out;
}

bool MailClientArguments(const TClientMessage &m, std::vector<std::string> &args, std::string &badField)
{
    // Options come first and the recipient last. ParseMailAddress refuses a leading "-", so the
    // recipient cannot be read as an option. After a false return args holds an unfinished list.
    args = {"xdg-email", "--utf8"};
    std::string to, cc;
    auto blank = [](const std::string &s) { return s.find_first_not_of(" \t<>") == std::string::npos; };
    if (!blank(m.To) && !ParseMailAddress(m.To, to)) {
        badField = "Komu";
        return false;
    }
    if (!blank(m.Cc) && !ParseMailAddress(m.Cc, cc)) {
        badField = "Kopie";
        return false;
    }
    if (!cc.empty())
        args.insert(args.end(), {"--cc", cc});
    if (!m.Subject.empty())
        args.insert(args.end(), {"--subject", m.Subject});
    if (!m.Body.empty())
        args.insert(args.end(), {"--body", m.Body});
    for (const std::string &a : m.Attachments) {
        if (!IsPlainAttachmentPath(a)) {
            badField = "Příloha";
            return false;
        }
        args.insert(args.end(), {"--attach", a});
    }
    if (!to.empty())
        args.push_back(to);
    return true;
}

int RunProgram(const std::vector<std::string> &arguments)
{
    if (arguments.empty())
        return -1;
    // The pointers refer to the strings in arguments, which outlive the child's start; the list
    // must end in a null pointer.
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait, which is then repeated. A child ended by a signal has no
    // exit status and gives -1.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace mail
