// The kill table of exact resume: the headless game is killed with SIGKILL at random moments of
// its levels' tracing and painting, and started again on the same data folder each time. Every
// restart must come back to the last record the killed process wrote (or a later one, written
// in the frames it did not get to print), losing at most the last 2 s of painting; after the
// last kill the level must play to its end.
//
//   tracepaint-resume-kill <tracepaint> <data dir> [kills] [seed]
//
// The program runs with --resume-trace, which prints a line per frame ({"f", "t", "phase", and
// the progress "o" outlines traced, "r" regions completed, "p" colour picked, "n" texels of the
// current region in its colour}), a {"saved": ...} line after each frame whose commit wrote the
// record, and a {"resumed": ...} line once a record has been put back; these two also carry a
// digest of the region's paint texels ("paint"), the record's and the one put back.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

extern char** environ;

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Each run must show its level within this long; the last run must finish it within the longer.
constexpr auto kStartDeadline = std::chrono::seconds(120);
constexpr auto kFinishDeadline = std::chrono::seconds(600);
// The longest stretch of painting a kill may lose, and one frame of slack (the save is checked
// at the end of the frame after the 2 s are up).
constexpr double kPaintLoss = 2.0 + 2.0 / 120.0;
// Half the kills come within 4 s of play (at 120 frames a second), before or just after the
// next paint save; the others later, up to 20 s, so an outline (kept once it is finished) can
// be finished between two kills.
constexpr int kShortRun = 480;
constexpr int kLongRun = 2400;

struct Progress {
  int outlines = 0, regions = 0;
  bool picked = false;
  int painted = 0;
  // A digest of the region's paint texels as the trace prints them (empty without a pick).
  std::string paint;
  auto Key() const { return std::tuple(outlines, regions, picked); }
  auto Order() const { return std::tuple(outlines, regions, picked, painted); }
};

Progress ProgressOf(const Json& j) {
  return {j.value("o", 0), j.value("r", 0), j.value("p", false), j.value("n", 0), j.value("paint", "")};
}

// The state put back is the record's: the same progress and, with a pick, exactly its paint
// texels. (The count printed with a save is the live one of the frame that wrote it; the record's
// rows may have been read over the frames just before, so the paint, not the count, is compared.)
bool SameAsRecord(const Progress& back, const Progress& saved) {
  return back.Key() == saved.Key() && (!saved.picked || back.paint == saved.paint);
}

struct FrameSeen {
  double t = 0.0;
  Progress progress;
};

// What one run of the program printed.
struct RunLog {
  std::optional<Progress> resumed;
  std::optional<FrameSeen> lastSave;
  std::vector<FrameSeen> frames;
  std::string lastPhase;
  bool levelCompleted = false;
  int exitStatus = -1;
};

class Child {
 public:
  Child(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      std::fprintf(stderr, "cannot start %s\n", argv[0]);
      std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    fd_ = fds[0];
  }
  ~Child() {
    if (fd_ >= 0) close(fd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The next line, waiting until `deadline`; nullopt at the end of the output or past it.
  std::optional<std::string> Line(Clock::time_point deadline) {
    for (;;) {
      if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[65536];
      const ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  void Kill() { kill(pid_, SIGKILL); }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string buffer_;
};

void Note(RunLog& log, const std::string& text) {
  const Json j = Json::parse(text, nullptr, false);
  if (!j.is_object()) return;
  if (j.contains("resumed")) {
    log.resumed = ProgressOf(j["resumed"]);
  } else if (j.contains("saved")) {
    log.lastSave = FrameSeen{j["saved"].value("t", 0.0), ProgressOf(j["saved"])};
  } else if (j.contains("f")) {
    log.lastPhase = j.value("phase", "");
    if (j.contains("o")) log.frames.push_back({j.value("t", 0.0), ProgressOf(j)});
  } else if (j.contains("level")) {
    log.levelCompleted = j.value("completed", false);
  }
}

std::string Text(const Progress& p) {
  return std::to_string(p.outlines) + " outlines, " + std::to_string(p.regions) + " regions, " +
         (p.picked ? "picked, " + std::to_string(p.painted) + " texels" : "no pick");
}

// The restart's resumed state against what the killed run printed; the fault, or empty.
std::string JudgeRestart(const RunLog& killed, const RunLog& next) {
  if (!killed.lastSave) return {};  // nothing written yet: a fresh level is right
  if (!next.resumed) return "the level started from its beginning after " + Text(killed.lastSave->progress);
  const Progress& back = *next.resumed;
  const Progress& saved = killed.lastSave->progress;
  // Every frame's commit that wrote the record was printed, up to the last frame printed; a
  // later one may have been written and not printed.
  const bool later = !killed.frames.empty() && back.Order() >= killed.frames.back().progress.Order();
  if (!SameAsRecord(back, saved) && !later)
    return "came back at " + Text(back) + ", the last record was " + Text(saved);
  if (!back.picked || killed.frames.empty()) return {};
  const FrameSeen& last = killed.frames.back();
  for (auto it = killed.frames.rbegin(); it != killed.frames.rend(); ++it) {
    if (last.t - it->t < kPaintLoss) continue;
    // The paint of this region as it was 2 s before the kill is all there.
    if (it->progress.Key() == back.Key() && it->progress.painted > back.painted)
      return "lost more than 2 s of painting: " + std::to_string(it->progress.painted) + " texels " +
             std::to_string(last.t - it->t) + " s before the kill, " + std::to_string(back.painted) + " back";
    break;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tracepaint-resume-kill <tracepaint> <data dir> [kills] [seed]\n");
    return 2;
  }
  const std::string program = argv[1], dataDir = argv[2];
  const int kills = argc > 3 ? std::atoi(argv[3]) : 200;
  std::mt19937 random(argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 24u);
  std::uniform_int_distribution<int> shortRun(1, kShortRun), longRun(kShortRun, kLongRun);
  std::bernoulli_distribution isShort(0.5);

  int faults = 0, inTracing = 0, inPainting = 0, resumes = 0;
  RunLog previous;
  for (int run = 0; run <= kills; ++run) {
    const bool last = run == kills;
    std::vector<std::string> args{program, "--headless", "--resume-trace", "--ads",    "instant",          "--seed",
                                  "7",     "--data-dir", dataDir,          "--levels", last ? "1" : "1000"};
    if (run == 0) args.emplace_back("--reset");
    Child child(args);
    RunLog log;
    const int target = isShort(random) ? shortRun(random) : longRun(random);
    int playing = 0;
    bool killed = false;
    const auto deadline = Clock::now() + (last ? kFinishDeadline : kStartDeadline);
    while (const std::optional<std::string> line = child.Line(deadline)) {
      Note(log, *line);
      if (last || killed) continue;
      if ((log.lastPhase == "tracing" || log.lastPhase == "painting") && !log.frames.empty() && ++playing >= target) {
        (log.lastPhase == "tracing" ? inTracing : inPainting)++;
        child.Kill();
        killed = true;
      }
    }
    if (!killed && !last) child.Kill();  // past its deadline
    log.exitStatus = child.Wait();
    if (run > 0) {
      if (log.resumed) ++resumes;
      if (const std::string fault = JudgeRestart(previous, log); !fault.empty()) {
        ++faults;
        std::fprintf(stderr, "restart %d: %s\n", run, fault.c_str());
      }
    }
    if (!last && !killed) {
      std::fprintf(stderr, "run %d: no tracing or painting within %lld s\n", run,
                   static_cast<long long>(kStartDeadline.count()));
      return 1;
    }
    if (last && (log.exitStatus != 0 || !log.levelCompleted)) {
      std::fprintf(stderr, "the last run did not finish its level (exit %d)\n", log.exitStatus);
      ++faults;
    }
    // A run killed before it wrote anything leaves the record of the one before.
    if (!log.lastSave) {
      log.lastSave = previous.lastSave;
      if (log.frames.empty()) log.frames = previous.frames;
    }
    previous = std::move(log);
  }
  std::printf("%d kills (%d tracing, %d painting), %d restarts resumed, %d faults\n", kills, inTracing, inPainting,
              resumes, faults);
  // The table must reach both halves of a level.
  if (kills >= 20 && (inTracing == 0 || inPainting == 0)) {
    std::fprintf(stderr, "the kills did not reach both tracing and painting\n");
    return 1;
  }
  return faults == 0 ? 0 : 1;
}
