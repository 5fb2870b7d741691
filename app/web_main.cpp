// wingline in the browser. The page (web/page.js) mounts the store's folder on the
// browser's IndexedDB, fetches the replay the address names, and then calls main with
// the options it chose; from there the browser's frame loop drives the frames. The page
// hears how the run ended through Module.onRunEnded(status), after the run report (when
// one was asked for) was written.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_run.h"
#include "app/entry_point.h"
#include "app/headless_run.h"
#include "app/options.h"
#include "app/windowed_run.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/flight/run_report.h"

namespace {

// clang-format off
EM_JS(void, TellPageRunEnded, (int status), { if (Module.onRunEnded) Module.onRunEnded(status); });
// Copies the store's folder to IndexedDB (asynchronously; the page queues the copies).
EM_JS(void, SaveStoreToPage, (), { if (Module.saveStore) Module.saveStore(); });
// Whether the store's folder is backed by IndexedDB at all: the browser may refuse the
// page lasting storage (private browsing, no room, a setting).
EM_JS(int, PageKeepsStore, (), { return Module.storeLasting ? 1 : 0; });
// clang-format on

// The run lives as long as the browser's frame loop, past main's return.
struct PageRun {
  app::Options options;
  std::unique_ptr<app::AppRun> run;
};
PageRun& Page() {
  static PageRun page;
  return page;
}

// The run stays: its window keeps showing the last frame, and its report stays readable.
void End(int status) { TellPageRunEnded(status); }

void FramesEnded(int status) {
  try {
    if (status == 0) status = Page().run->Finish();
  } catch (...) {
    status = app::ReportFailure(std::current_exception());
  }
  End(status);
}

}  // namespace

// The run report of the game as it stands (the same JSON as --report writes at the end),
// for the page and its tests; empty before the run booted.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wingline_report() {
  static std::string text;
  text = Page().run ? RunReport::Build(engine::Time::FrameCount()).dump() : std::string();
  return text.c_str();
}

// How long the second half of a headless run's frames took, in milliseconds: the first
// half warms the page's compiled code up, so that the second is the game's frame cost.
double g_headlessFramesMs = 0.0;
extern "C" EMSCRIPTEN_KEEPALIVE double wingline_headless_frames_ms() { return g_headlessFramesMs; }

// Frames run so far: cheap enough for the page to ask every display refresh.
extern "C" EMSCRIPTEN_KEEPALIVE long wingline_frames() { return Page().run ? engine::Time::FrameCount() : 0; }

int main(int argc, char** argv) {
  PageRun& page = Page();
  try {
    page.options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (page.options.help || page.options.version) {
      std::cout << (page.options.help ? app::HelpText() : std::string("wingline ") + WINGLINE_VERSION + "\n");
      End(0);
      return 0;
    }
    app::RegisterLayers();
    page.run = std::make_unique<app::AppRun>(page.options, [] { SaveStoreToPage(); });
    // Opening made or set aside a store: keep that too.
    SaveStoreToPage();
    if (!PageKeepsStore())
      engine::Log::Warning(
          "progress cannot be saved: this browser gives the page no lasting storage (private browsing, no room, "
          "or a setting). Play goes on, but what is won is lost when the page closes");
    if (page.options.headless) {
      const long frames = *page.run->Session().frames;
      app::RunHeadless(page.run->Engine(), page.run->Session(), frames / 2);
      const double began = emscripten_get_now();
      app::RunHeadless(page.run->Engine(), page.run->Session(), frames - frames / 2);
      g_headlessFramesMs = emscripten_get_now() - began;
      FramesEnded(0);
    } else {
      app::StartWindowed(page.run->Engine(), page.run->Session(), FramesEnded);
    }
  } catch (...) {
    End(app::ReportFailure(std::current_exception()));
  }
  return 0;
}
