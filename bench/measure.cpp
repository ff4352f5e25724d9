// gs_measure RUNS COMMAND [ARGS...]: runs the command RUNS times with its
// output thrown away and prints "<fastest wall seconds> <fastest CPU
// seconds (user + system)> <largest peak resident memory in MB>". CPU time
// is the steadier figure on a busy machine. Exits non-zero when a run fails.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: gs_measure RUNS COMMAND [ARGS...]\n");
    return 2;
  }
  const int runs = atoi(argv[1]);
  double best = 1e300;
  double bestCpu = 1e300;
  long peakKb = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, STDOUT_FILENO);
      execvp(argv[2], argv + 2);
      _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "gs_measure: %s failed\n", argv[2]);
      return 1;
    }
    const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (seconds < best) best = seconds;
    if (cpu < bestCpu) bestCpu = cpu;
    if (usage.ru_maxrss > peakKb) peakKb = usage.ru_maxrss;
  }
  printf("%.3f %.3f %.1f\n", best, bestCpu, peakKb / 1024.0);
  return 0;
}
