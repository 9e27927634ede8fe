// A second process that holds a file: it takes an advisory lock (flock) on
// the file, says "locked", keeps the lock for the given time (or, with
// "until-told", until a line or the end arrives on its standard input),
// reports the file's size as it sees it then, and ends (which releases the
// lock).
//
//   zub_lock_holder <file> shared|exclusive <milliseconds>|until-told

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(
            stderr, "usage: %s <file> shared|exclusive <milliseconds>|until-told\n", argv[0]);
        return 2;
    }
    const bool shared = std::strcmp(argv[2], "shared") == 0;
    const int fd = ::open(argv[1], O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 || ::flock(fd, shared ? LOCK_SH : LOCK_EX) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    if (std::strcmp(argv[3], "until-told") == 0) {
        char line[16];
        (void)std::fgets(line, sizeof line, stdin);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
    }
    struct stat info {
    };
    ::fstat(fd, &info);
    std::printf("size %lld\n", static_cast<long long>(info.st_size));
    std::fflush(stdout);
    ::close(fd);
    return 0;
}
