// Start to the first painted frame, measured from outside the program: starts the given program on the X display
// of $DISPLAY with a fresh KELDO_WRITER_HOME, waits for its window to be mapped and then for the pixel at the
// window's centre to change from what the screen showed there before the start, and prints the time from the start
// to that pixel and the processor time the program used until then. The program is killed once its frame shows.
// Made for a display of its own (Xvfb): there is no window manager, and no other window may cover the centre.
//
//   bench_first_frame [--settings JSON] [--shot FILE.ppm] PROGRAM [ARG ...]
//
// --settings writes the home's settings file first (by default there is none: the first-run onboarding shows);
// --shot saves the window's pixels as they were when the frame was seen, to check that it was the whole frame.
// One start per call: pairing and repeats are the caller's (for instance a tool that runs two commands in turn).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a start on a machine that is building; a start this slow is reported as a failure.
constexpr auto GIVE_UP_AFTER = std::chrono::seconds(20);
// Between two looks at the pixel: short against the time measured, long enough not to keep the X server, which
// must also serve the program, busy.
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(1);

struct Options {
  std::optional<std::string> settings;
  std::optional<std::string> shot;
  std::vector<char*> program;
};

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--settings") {
      options.settings = argv[i + 1];
    } else if (flag == "--shot") {
      options.shot = argv[i + 1];
    } else {
      break;
    }
  }
  if (i >= argc) return std::nullopt;
  options.program.assign(argv + i, argv + argc);
  options.program.push_back(nullptr);
  return options;
}

unsigned long pixel_at(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel;
}

void save_shot(Display* display, const XWindowAttributes& at, const std::string& path) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), at.x, at.y, static_cast<unsigned>(at.width),
                            static_cast<unsigned>(at.height), AllPlanes, ZPixmap);
  if (image == nullptr) return;
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << at.width << ' ' << at.height << "\n255\n";
  for (int y = 0; y < at.height; ++y) {
    for (int x = 0; x < at.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const char rgb[3] = {static_cast<char>((pixel & image->red_mask) >> 16),
                           static_cast<char>((pixel & image->green_mask) >> 8),
                           static_cast<char>(pixel & image->blue_mask)};
      out.write(rgb, 3);
    }
  }
  XDestroyImage(image);
}

double milliseconds(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; }

int fail(const char* why) {
  std::fprintf(stderr, "bench_first_frame: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parse(argc, argv);
  if (!options) return fail("usage: bench_first_frame [--settings JSON] [--shot FILE.ppm] PROGRAM [ARG ...]");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return fail("cannot open the display named by DISPLAY");
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  std::string home_pattern = (std::filesystem::temp_directory_path() / "keldo-first-frame-XXXXXX").string();
  const std::string home = mkdtemp(home_pattern.data());
  if (options->settings) std::ofstream(home + "/settings.json") << *options->settings;
  setenv("KELDO_WRITER_HOME", home.c_str(), 1);

  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, options->program[0], nullptr, nullptr, options->program.data(), environ) != 0) {
    std::filesystem::remove_all(home);
    return fail("cannot start the program");
  }

  // The first top-level window mapped is the program's; until its first frame its centre shows what was there.
  std::optional<XWindowAttributes> mapped;
  std::optional<unsigned long> before;
  std::optional<Clock::duration> first_frame;
  while (Clock::now() - start < GIVE_UP_AFTER) {
    while (!mapped && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.override_redirect) continue;
      XWindowAttributes at;
      if (XGetWindowAttributes(display, event.xmap.window, &at) == 0) continue;
      mapped = at;
    }
    if (mapped) {
      const int x = mapped->x + mapped->width / 2;
      const int y = mapped->y + mapped->height / 2;
      if (!before) before = pixel_at(display, root, x, y);
      if (pixel_at(display, root, x, y) != *before) {
        first_frame = Clock::now() - start;
        if (options->shot) save_shot(display, *mapped, *options->shot);
        break;
      }
    }
    if (waitpid(child, nullptr, WNOHANG) == child) {
      child = 0;
      break;
    }
    std::this_thread::sleep_for(POLL_INTERVAL);
  }

  rusage usage{};
  if (child != 0) {
    kill(child, SIGKILL);
    int status = 0;
    wait4(child, &status, 0, &usage);
  }
  XCloseDisplay(display);
  std::filesystem::remove_all(home);
  if (!first_frame) return fail(child == 0 ? "the program ended before its first frame" : "no frame in 20 s");
  const double wall = std::chrono::duration<double, std::milli>(*first_frame).count();
  std::printf("first frame %.1f ms, processor %.1f ms (user %.1f, system %.1f)\n", wall,
              milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime), milliseconds(usage.ru_utime),
              milliseconds(usage.ru_stime));
  return 0;
}
