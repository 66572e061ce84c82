/*
 * Runs a Python mail server as a child process and reads back what it saved. The constructor gives
 * it a pipe as standard input and waits for a file "port" in the output folder, whose number
 * becomes Port; the destructor closes the pipe and reaps the process. The helpers run external
 * programs that write their results to files, read back with ReadWholeFile.
 */
#include "SmtpFake.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace testsupport {

// A file that cannot be opened gives an empty string.
std::string ReadWholeFile(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

SmtpFake::SmtpFake(const fs::path &dir, const std::string &cert, std::vector<std::string> extra,
                   const std::string &box)
    : Out(dir / box)
{
    fs::create_directories(Out);
    int fds[2];
    if (pipe(fds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // If the child kept a copy of the write end, closing Stdin in the destructor would never bring
    // it end of file.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> args = {"/usr/bin/python3", VALMERO_SMTP_SERVER, Out.string(),
                                     (dir / (cert + ".pem")).string(), (dir / (cert + ".key")).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // 0 tells the destructor that there is no process to wait for.
    if (posix_spawn(&Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        Pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    Stdin = fds[1];
    // Waits about 10 s at most (200 times 50 ms); without the file Port stays 0.
    for (int i = 0; i < 200 && !fs::exists(Out / "port"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (fs::exists(Out / "port"))
        Port = static_cast<uint16_t>(std::stoi(ReadWholeFile(Out / "port")));
}

// Closing its standard input ends the server; one that hangs is killed.
SmtpFake::~SmtpFake()
{
    if (Stdin >= 0)
        close(Stdin);
    if (Pid > 0) {
        int status = 0;
        // Allows about 5 s (100 times 50 ms) for a normal exit. If the loop has already reaped the
        // child, the next waitpid returns -1 rather than 0, so no signal goes to a process id that
        // may be in use again.
        for (int i = 0; i < 100 && waitpid(Pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waitpid(Pid, &status, WNOHANG) == 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, &status, 0);
        }
    }
}

std::string DescribeMail(const fs::path &eml)
{
    const std::string script =
        "import email,email.policy,sys,hashlib\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
        "print('subject:',m['subject']);print('from:',m['from']);print('to:',m['to']);print('cc:',m['cc'])\n"
        "print('body:',m.get_body(('plain',)).get_content().strip())\n"
        "for a in m.iter_attachments():\n"
        "  d=a.get_payload(decode=True);print('attachment:',a.get_filename(),len(d),hashlib.sha1(d).hexdigest())\n";
    // Script and result lie beside the message under fixed names, so each call overwrites those of
    // the call before it in that folder.
    const fs::path py = eml.parent_path() / "describe.py";
    std::ofstream(py) << script;
    const fs::path out = eml.parent_path() / "describe.txt";
    const std::string cmd = "/usr/bin/python3 " + py.string() + " " + eml.string() + " > " + out.string();
    if (std::system(cmd.c_str()) != 0)
        return "(parse failed)";
    return ReadWholeFile(out);
}

std::string Sha1OfFile(const fs::path &p)
{
    const fs::path out = p.string() + ".sha1";
    std::system(("sha1sum '" + p.string() + "' | cut -d' ' -f1 > '" + out.string() + "'").c_str());
    std::string s = ReadWholeFile(out);
    // The newline that ends the tool's output is dropped, leaving only the hex digits to compare.
    while (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

}  // namespace testsupport
