#include "spawned_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace spotplan::testing {

SpawnedRun::SpawnedRun(const std::filesystem::path& dir, std::optional<rlim_t> file_size_limit,
                       std::optional<rlim_t> address_space_limit, const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(SPOTPLAN_BINARY)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string out = (outputs_ / "stdout.txt").string();
  const std::string err = (outputs_ / "stderr.txt").string();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The child: only async-signal-safe calls until exec.
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0 || ::chdir(dir.c_str()) != 0) {
      ::_exit(127);
    }
    for (const auto& [resource, bytes] :
         {std::pair{RLIMIT_FSIZE, file_size_limit}, std::pair{RLIMIT_AS, address_space_limit}}) {
      const rlimit limit{bytes.value_or(RLIM_INFINITY), bytes.value_or(RLIM_INFINITY)};
      if (bytes && ::setrlimit(resource, &limit) != 0) ::_exit(127);
    }
    // The test's own signal settings are not the program's.
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) std::signal(signal_number, SIG_DFL);
    ::execv(SPOTPLAN_BINARY, argv.data());
    ::_exit(127);
  }
}

SpawnedRun::~SpawnedRun() {
  if (running()) wait(std::chrono::seconds(0));
}

RunEnd SpawnedRun::wait(std::chrono::seconds allowed) {
  RunEnd end;
  const auto deadline = std::chrono::steady_clock::now() + allowed;
  while (!ended_) {
    const pid_t done = ::waitpid(pid_, &status_, WNOHANG);
    if (done < 0) throw std::runtime_error("waitpid failed");
    if (done == pid_) {
      ended_ = true;
    } else if (std::chrono::steady_clock::now() >= deadline) {
      end.timed_out = true;
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
      ended_ = true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  if (WIFEXITED(status_)) end.exit_status = WEXITSTATUS(status_);
  if (WIFSIGNALED(status_) && !end.timed_out) end.signal = WTERMSIG(status_);
  end.out = read_file(outputs_ / "stdout.txt");
  end.err = read_file(outputs_ / "stderr.txt");
  return end;
}

pid_t SpawnedRun::first_child() const {
  std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
  pid_t child = 0;
  return children >> child ? child : 0;
}

bool SpawnedRun::running() {
  if (!ended_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

bool SpawnedRun::pause() {
  if (ended_) return false;
  ::kill(pid_, SIGSTOP);
  int status = 0;
  if (::waitpid(pid_, &status, WUNTRACED) != pid_) throw std::runtime_error("waitpid failed");
  if (WIFSTOPPED(status)) return true;
  status_ = status;
  ended_ = true;
  return false;
}

void SpawnedRun::resume() {
  if (!ended_) ::kill(pid_, SIGCONT);
}

void SpawnedRun::send(int signal_number) const {
  if (!ended_) ::kill(pid_, signal_number);
}

std::vector<std::string> SpawnedRun::open_files() const {
  std::vector<std::string> targets;
  const std::string fds = "/proc/" + std::to_string(pid_) + "/fd";
  DIR* dir = ::opendir(fds.c_str());
  if (dir == nullptr) return targets;  // the process is gone
  while (const dirent* entry = ::readdir(dir)) {
    char target[4096];
    const ssize_t length = ::readlinkat(::dirfd(dir), entry->d_name, target, sizeof target);
    if (length > 0) targets.emplace_back(target, static_cast<std::size_t>(length));
  }
  ::closedir(dir);
  return targets;
}

}  // namespace spotplan::testing
