// orv-standin: stands in for a program that Orvela or Pelvane starts.
// Appends "<own file name>|<argument>|..." as one line to "started.txt"
// beside itself; with the argument "--wait" it then stays running for a
// minute, as a running copy of the program.
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    const std::string path(self, size_t(n));
    const size_t slash = path.rfind('/');
    std::string line = path.substr(slash + 1);
    bool wait = false;
    for (int i = 1; i < argc; ++i) {
        line += '|';
        line += argv[i];
        wait = wait || std::string(argv[i]) == "--wait";
    }
    line += '\n';
    const int fd = ::open((path.substr(0, slash) + "/started.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0 || ::write(fd, line.data(), line.size()) != ssize_t(line.size()))
        return 1;
    ::close(fd);
    if (wait)
        ::sleep(60);
    return 0;
}
