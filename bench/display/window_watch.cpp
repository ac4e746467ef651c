// Starts a program on the current X display and watches its small top-level window:
//   bench_window_watch [options] -- <program> [arguments]
// It prints, one per line:
//   first_frame <seconds>         from the start to the first frame whose middle is lit
//   window <width> <height>       the window's size at that frame
//   frames <count> <seconds>      frames the window showed over the idle span (X damage events)
//   cpu <pid> <name> <cores>      CPU use of each process of the program over the idle span
//   peak_memory <RSS MiB> <PSS MiB>  with --memory: the highest sums over the program's
//                                 processes, sampled every 50 ms from the start to the end of
//                                 the settling wait
//   peak_process <name> <PSS MiB>  with --memory: each process's own highest PSS
//   file_open <first> <last>      with --file: the first and the last sample (seconds from the
//                                 start) at which a process of the program had the file open;
//                                 -1 -1 when none was seen
// and then ends the program (its whole process group).
// Options:
//   --lit <fraction>      share of lit pixels in the window's middle that counts as the figure
//                         (default 0.25, well above the loading indicator's thin ring); a
//                         pixel is lit when a channel is above 4 % of full
//   --settle <seconds>    wait after the first frame before measuring (default 5)
//   --idle <seconds>      span of the CPU measurement (default 20; 0 skips it)
//   --shot <file.ppm>     the window's pixels at the end, for a look or a comparison
//   --timeout <seconds>   give up waiting for the first frame (default 60)
//   --trace               print the lit share of every poll while waiting
//   --memory              sample the memory of the program's processes (see above); the
//                         settling wait then runs even without an idle span
//   --file <path>         with --memory: watch, at each sample, which processes hold the file
//                         (any name of it: it is matched by device and inode)
// The window is found by its _NET_WM_PID; windows wider than 700 pixels are skipped, so the
// control panel never counts. Its pixels are read straight from the window, wherever it is.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  double lit = 0.25;
  double settle = 5;
  double idle = 20;
  double timeout = 60;
  std::string shot;
  std::string file;
  bool trace = false;
  bool memory = false;
  std::vector<char*> command;
};

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    const std::string flag = argv[i];
    if (flag == "--trace" || flag == "--memory") {
      (flag == "--trace" ? options.trace : options.memory) = true;
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    const char* value = argv[++i];
    if (flag == "--lit")
      options.lit = std::atof(value);
    else if (flag == "--settle")
      options.settle = std::atof(value);
    else if (flag == "--idle")
      options.idle = std::atof(value);
    else if (flag == "--timeout")
      options.timeout = std::atof(value);
    else if (flag == "--shot")
      options.shot = value;
    else if (flag == "--file")
      options.file = value;
    else
      return std::nullopt;
  }
  for (++i; i < argc; ++i) options.command.push_back(argv[i]);
  if (options.command.empty()) return std::nullopt;
  options.command.push_back(nullptr);
  return options;
}

// The program's small viewable window below `parent`, if it has one yet. A window manager puts
// each top-level window into a frame of its own, so the frames' children are searched as well.
std::optional<Window> find_window(Display* display, pid_t pid, Window parent, int depth = 0) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  Window root_return = 0, grandparent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root_return, &grandparent, &children, &count) == 0) {
    return std::nullopt;
  }
  std::optional<Window> found;
  for (unsigned int i = count; i-- > 0 && !found;) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
    if (attributes.map_state != IsViewable || attributes.width > 700) continue;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr) {
      if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
        found = children[i];
      }
      XFree(data);
    } else if (depth < 2) {
      found = find_window(display, pid, children[i], depth + 1);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Share of lit pixels in the middle of the window: 40 % of its width, 60 % of its height.
double lit_share(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return 0;
  const int w = attributes.width * 2 / 5, h = attributes.height * 3 / 5;
  if (w <= 0 || h <= 0) return 0;
  XImage* image = XGetImage(display, window, attributes.width * 3 / 10, attributes.height / 5,
                            static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  long lit = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const unsigned long r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
      if (r > 10 || g > 10 || b > 10) ++lit;
    }
  }
  XDestroyImage(image);
  return static_cast<double>(lit) / (static_cast<double>(w) * h);
}

void write_shot(Display* display, Window window, const std::string& file) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return;
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << attributes.width << ' ' << attributes.height << "\n255\n";
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const char rgb[3] = {static_cast<char>((pixel >> 16) & 0xff),
                           static_cast<char>((pixel >> 8) & 0xff), static_cast<char>(pixel & 0xff)};
      out.write(rgb, 3);
    }
  }
  XDestroyImage(image);
}

struct ProcessTimes {
  std::string name;
  pid_t parent = 0;
  unsigned long long ticks = 0;  // user + system
};

// Every process below (and including) the root, with its CPU ticks so far.
std::map<pid_t, ProcessTimes> process_tree(pid_t root) {
  std::map<pid_t, ProcessTimes> all;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string id = entry.path().filename().string();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process that ends while it is read fails the read with an exception: it is gone.
    std::string text;
    try {
      std::ifstream in(entry.path() / "stat");
      text.assign(std::istreambuf_iterator<char>(in), {});
    } catch (const std::ios_base::failure&) {
      continue;
    }
    const auto open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    ProcessTimes times;
    times.name = text.substr(open + 1, close - open - 1);
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    std::vector<std::string> values;
    while (fields >> field) values.push_back(field);
    if (values.size() < 13) continue;
    times.parent = static_cast<pid_t>(std::stol(values[1]));
    times.ticks = std::stoull(values[11]) + std::stoull(values[12]);
    all.emplace(static_cast<pid_t>(std::stol(id)), times);
  }
  std::map<pid_t, ProcessTimes> tree;
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [pid, times] : all) {
      if (!tree.contains(pid) && (pid == root || tree.contains(times.parent))) {
        tree.emplace(pid, times);
        grew = true;
      }
    }
  }
  return tree;
}

struct MemoryKib {
  unsigned long long rss = 0;
  unsigned long long pss = 0;
};

MemoryKib memory_of(pid_t pid) {
  MemoryKib memory;
  try {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(in, line);) {
      unsigned long long kib = 0;
      if (std::sscanf(line.c_str(), "Rss: %llu", &kib) == 1) memory.rss = kib;
      if (std::sscanf(line.c_str(), "Pss: %llu", &kib) == 1) memory.pss = kib;
    }
  } catch (const std::ios_base::failure&) {
    return {};  // the process has ended
  }
  return memory;
}

// Whether the process has a descriptor open on the file with this device and inode.
bool holds_file(pid_t pid, dev_t device, ino_t inode) {
  std::error_code error;
  std::filesystem::directory_iterator fds("/proc/" + std::to_string(pid) + "/fd", error);
  for (; !error && fds != std::filesystem::directory_iterator(); fds.increment(error)) {
    struct stat target {};
    if (::stat(fds->path().c_str(), &target) == 0 && target.st_dev == device &&
        target.st_ino == inode) {
      return true;
    }
  }
  return false;
}

// Samples the summed memory of a process tree on its own thread until stopped, and with a file
// given, when the tree holds it open.
class MemorySampler {
 public:
  MemorySampler(pid_t root, Clock::time_point start, const std::string& file)
      : watching_(!file.empty()), thread_([this, root, start, file] {
          struct stat watched {};
          const bool watching = !file.empty() && ::stat(file.c_str(), &watched) == 0;
          while (!stop_) {
            MemoryKib sum;
            bool open = false;
            for (const auto& [pid, times] : process_tree(root)) {
              const MemoryKib one = memory_of(pid);
              sum.rss += one.rss;
              sum.pss += one.pss;
              auto& own = process_peaks_[std::to_string(pid) + " " + times.name];
              own = std::max(own, one.pss);
              open = open || (watching && holds_file(pid, watched.st_dev, watched.st_ino));
            }
            peak_.rss = std::max(peak_.rss, sum.rss);
            peak_.pss = std::max(peak_.pss, sum.pss);
            if (open) {
              const double now = std::chrono::duration<double>(Clock::now() - start).count();
              if (file_first_ < 0) file_first_ = now;
              file_last_ = now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
        }) {}

  MemorySampler(const MemorySampler&) = delete;
  MemorySampler& operator=(const MemorySampler&) = delete;
  ~MemorySampler() { stop(); }

  // Stops sampling and prints the peaks.
  void report() {
    stop();
    std::printf("peak_memory %.1f %.1f\n", static_cast<double>(peak_.rss) / 1024,
                static_cast<double>(peak_.pss) / 1024);
    for (const auto& [process, pss] : process_peaks_) {
      std::printf("peak_process %s %.1f\n", process.c_str(), static_cast<double>(pss) / 1024);
    }
    if (watching_) std::printf("file_open %.2f %.2f\n", file_first_, file_last_);
  }

 private:
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  std::atomic<bool> stop_{false};
  MemoryKib peak_;
  std::map<std::string, unsigned long long> process_peaks_;
  double file_first_ = -1;
  double file_last_ = -1;
  bool watching_;
  std::thread thread_;  // last: starts once the members above exist
};

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Frames drawn into the window during the next `seconds`: each one damages it. The damage is
// taken back after every report, so every frame reports anew; -1 without the extension.
long count_frames(Display* display, Window window, double seconds) {
  int event_base = 0, error_base = 0;
  if (XDamageQueryExtension(display, &event_base, &error_base) == 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return -1;
  }
  const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
  XSync(display, False);
  long frames = 0;
  const auto start = Clock::now();
  for (double left = seconds; left > 0; left = seconds - seconds_since(start)) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == event_base + XDamageNotify) {
        ++frames;
        XDamageSubtract(display, damage, None, None);
      }
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(std::min(left * 1000, 100.0)) + 1);
  }
  XDamageSubtract(display, damage, None, None);
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: %s [--lit f] [--settle s] [--idle s] [--shot file.ppm] "
                 "[--timeout s] [--trace] [--memory [--file path]] -- program [arguments]\n",
                 argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  // A window that goes away under a request is no reason to leave the program running.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    execvp(options->command[0], options->command.data());
    std::perror("exec");
    _exit(127);
  }
  setpgid(child, child);
  std::optional<MemorySampler> sampler;
  if (options->memory) sampler.emplace(child, start, options->file);

  int status = 0;
  std::optional<Window> window;
  double first = -1;
  while (seconds_since(start) < options->timeout) {
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "the program ended before its first frame\n");
      return 1;
    }
    if (!window) window = find_window(display, child, DefaultRootWindow(display));
    if (window) {
      const double share = lit_share(display, *window);
      if (options->trace) std::printf("trace %.3f %.4f\n", seconds_since(start), share);
      if (share > options->lit) {
        first = seconds_since(start);
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  int result = 0;
  if (first < 0) {
    std::fprintf(stderr, "no first frame within %.0f s\n", options->timeout);
    result = 1;
  } else {
    std::printf("first_frame %.3f\n", first);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, *window, &attributes) != 0) {
      std::printf("window %d %d\n", attributes.width, attributes.height);
    }
    std::fflush(stdout);
    if (options->idle > 0 || sampler) {
      std::this_thread::sleep_for(std::chrono::duration<double>(options->settle));
    }
    if (sampler) {
      sampler->report();
      sampler.reset();
    }
    if (options->idle > 0) {
      const auto before = process_tree(child);
      const auto from = Clock::now();
      const long frames = count_frames(display, *window, options->idle);
      const auto after = process_tree(child);
      const double span = seconds_since(from);
      std::printf("frames %ld %.3f\n", frames, span);
      const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
      for (const auto& [pid, times] : after) {
        const auto was = before.find(pid);
        const unsigned long long used = times.ticks - (was != before.end() ? was->second.ticks : 0);
        std::printf("cpu %d %s %.3f\n", pid, times.name.c_str(),
                    static_cast<double>(used) / tick / span);
      }
    }
    if (!options->shot.empty() && window) write_shot(display, *window, options->shot);
  }
  if (sampler) sampler->report();
  std::fflush(stdout);
  kill(-child, SIGTERM);
  for (int i = 0; i < 100 && waitpid(child, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(-child, SIGKILL);
  waitpid(child, &status, 0);
  XCloseDisplay(display);
  return result;
}
