// artgen: writes every picture and sound the game loads under OUT/hd/, the English edition's
// twins of the pictures with letters under OUT/hd-en/, and a contact sheet.
//
//   artgen --out DIR [--list FILE] [--sheet FILE] [--stamp FILE] [--jobs N]
//   artgen --print-list
//   artgen --app-icons DIR
//   artgen --web-icons DIR
//
// --list compares the catalogue with the committed list of resource paths and fails on any
// difference, so the list, the generator and the game cannot drift apart silently.
// --print-list writes that list: one resource path per line, every pattern expanded; it also
// names the two copied text files and the font path (resolved by fontconfig, never shipped).
// --app-icons writes the desktop menu's icon at every size of the icon theme (DIR/NxN/apps/).
// --web-icons writes the same icon as the web page's home-screen icons (DIR/icon-192.png, -512).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AppIcon.h"
#include "Catalog.h"
#include "Sound.h"
#include "Text.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// Text files the build copies beside the generated ones; listed, but not made here.
const char* kCopiedFiles[] = {"Localized_ja", "Localized_en"};
// The game's font path: no file is shipped there, the engine falls back to Noto Sans CJK
// through fontconfig (and this generator draws with the same face).
const char* kFallbackFonts[] = {"fonts/Hiragino Kaku Gothic ProN W6.otf"};

// One picture to draw: a catalogue entry in one edition.
struct PictureJob {
  const Picture* picture;
  bool english;
  // Where it is written under OUT, and where the list names it: the shared pictures by their
  // resource path (under "hd"), the English twins by their path from the resource root.
  std::string listed() const {
    return english ? std::string(kEnglishFolder) + "/" + picture->path : picture->path;
  }
  fs::path file(const fs::path& out) const { return out / (english ? kEnglishFolder : "hd") / picture->path; }
};

std::vector<PictureJob> pictureJobs() {
  std::vector<PictureJob> jobs;
  for (const auto& p : pictureCatalog()) jobs.push_back({&p, false});
  for (const auto& p : pictureCatalog())
    if (p.drawEn) jobs.push_back({&p, true});
  return jobs;
}

std::vector<std::string> generatedPaths() {
  std::vector<std::string> out;
  for (const auto& j : pictureJobs()) out.push_back(j.listed());
  for (const auto& s : soundRecipes()) out.push_back(s.path);
  return out;
}

std::vector<std::string> allListedPaths() {
  auto out = generatedPaths();
  for (const char* f : kCopiedFiles) out.push_back(f);
  for (const char* f : kFallbackFonts) out.push_back(f);
  std::sort(out.begin(), out.end());
  return out;
}

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".part";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) return false;
  }
  fs::rename(tmp, path, ec);
  return !ec;
}

bool savePicture(const Canvas& c, const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".part.png";
  if (!c.savePng(tmp.string())) return false;
  fs::rename(tmp, path, ec);
  return !ec;
}

// A thumbnail that fits in a cell of the contact sheet.
Canvas thumbnail(const Canvas& c, int maxW, int maxH) {
  float s = std::min({1.f, float(maxW) / c.width(), float(maxH) / c.height()});
  int w = std::max(1, int(c.width() * s)), h = std::max(1, int(c.height() * s));
  Canvas t(w, h);
  t.draw(c, 0, 0, float(w), float(h));
  return t;
}

// Removes what an earlier run left in the English folder and this one no longer makes (a picture
// that lost its letters), so the folder holds exactly the twins.
void removeStaleTwins(const fs::path& out, const std::vector<PictureJob>& pics) {
  const fs::path folder = out / kEnglishFolder;
  std::set<fs::path> made;
  for (const auto& j : pics)
    if (j.english) made.insert(j.file(out));
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && !made.count(it->path())) stale.push_back(it->path());
  for (const auto& p : stale) fs::remove(p, ec);
}

bool checkList(const std::string& listFile) {
  std::ifstream f(listFile);
  if (!f) {
    std::fprintf(stderr, "artgen: cannot read the resource list %s\n", listFile.c_str());
    return false;
  }
  std::set<std::string> listed;
  std::string line;
  while (std::getline(f, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    listed.insert(line);
  }
  auto mine = allListedPaths();
  std::set<std::string> made(mine.begin(), mine.end());
  bool ok = true;
  for (const auto& p : made)
    if (!listed.count(p))
      std::fprintf(stderr, "artgen: %s is made but not in the list\n", p.c_str()), ok = false;
  for (const auto& p : listed)
    if (!made.count(p)) std::fprintf(stderr, "artgen: %s is listed but never made\n", p.c_str()), ok = false;
  return ok;
}

void writeSheet(const std::string& file, const std::vector<PictureJob>& pics,
                const std::vector<Canvas>& thumbs, int jobs) {
  const int cellW = 150, cellH = 150, thumbH = 112, cols = 18;
  int rows = int((pics.size() + cols - 1) / cols);
  Canvas sheet(cols * cellW, rows * cellH);
  sheet.clear(rgb(48, 48, 56));
  // Cells do not overlap, so threads can fill them side by side.
  std::atomic<size_t> nextCell{0};
  auto fillCells = [&] {
    for (size_t i; (i = nextCell.fetch_add(1)) < pics.size();) {
      const size_t column = i % cols, row = i / cols;
      float x = float(column) * cellW, y = float(row) * cellH;
      // a checkerboard shows which parts of a picture are transparent
      for (int cy = 0; cy < thumbH; cy += 8)
        for (int cx = 0; cx < cellW - 6; cx += 8)
          sheet.fill(rect(x + 3 + cx, y + 3 + cy, 8, 8),
                     ((cx + cy) / 8) % 2 ? rgb(92, 92, 100) : rgb(72, 72, 80));
      const Canvas& t = thumbs[i];
      sheet.draw(t, x + 3 + (cellW - 6 - t.width()) / 2.f, y + 3 + (thumbH - t.height()) / 2.f,
                 float(t.width()), float(t.height()));
      std::string p = pics[i].listed();
      size_t slash = p.rfind('/');
      std::string dir = slash == std::string::npos ? "" : p.substr(0, slash);
      std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
      char size[32];
      std::snprintf(size, sizeof size, "%dx%d", pics[i].picture->w, pics[i].picture->h);
      drawText(sheet, name, x + 3, y + thumbH + 5, cellW - 6, 14, rgb(255, 255, 255), rgb(0, 0, 0, 0), 0,
               Align::Centre, 14);
      drawText(sheet, dir + "  " + size, x + 3, y + thumbH + 21, cellW - 6, 12, rgb(180, 190, 210),
               rgb(0, 0, 0, 0), 0, Align::Centre, 12);
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(jobs);
  for (int t = 0; t < jobs; ++t) pool.emplace_back(fillCells);
  for (auto& t : pool) t.join();
  if (!sheet.savePng(file)) std::fprintf(stderr, "artgen: cannot write the contact sheet %s\n", file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, listFile, sheetFile, stampFile;
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  bool printList = false;
  std::string appIcons, webIcons;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--out")
      out = next();
    else if (a == "--list")
      listFile = next();
    else if (a == "--sheet")
      sheetFile = next();
    else if (a == "--stamp")
      stampFile = next();
    else if (a == "--jobs")
      jobs = std::max(1, std::atoi(next().c_str()));
    else if (a == "--print-list")
      printList = true;
    else if (a == "--app-icons")
      appIcons = next();
    else if (a == "--web-icons")
      webIcons = next();
    else {
      std::fprintf(
          stderr,
          "usage: artgen --out DIR [--list FILE] [--sheet FILE] [--stamp FILE] [--jobs N] | --print-list"
          " | --app-icons DIR | --web-icons DIR\n");
      return 2;
    }
  }
  if (!appIcons.empty()) return writeAppIcons(appIcons) ? 0 : 1;
  if (!webIcons.empty()) return writeWebIcons(webIcons) ? 0 : 1;
  if (printList) {
    for (const auto& p : allListedPaths()) std::printf("%s\n", p.c_str());
    return 0;
  }
  if (out.empty()) {
    std::fprintf(stderr, "artgen: --out DIR is required\n");
    return 2;
  }
  if (!listFile.empty() && !checkList(listFile)) return 1;

  auto start = std::chrono::steady_clock::now();
  SDL_SetMainReady();
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "artgen: SDL cannot start: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  if (!initFonts()) {
    std::fprintf(stderr, "artgen: no CJK font found through fontconfig (install fonts-noto-cjk)\n");
    return 1;
  }
  const fs::path hd = fs::path(out) / "hd";
  const std::vector<PictureJob> pics = pictureJobs();
  const auto& sounds = soundRecipes();
  removeStaleTwins(out, pics);
  std::vector<Canvas> thumbs(pics.size(), Canvas(1, 1));
  std::atomic<size_t> nextJob{0};
  std::atomic<int> failures{0};
  std::mutex logMutex;
  // Sounds first: they are the longest single jobs, so the pool ends evenly.
  size_t total = sounds.size() + pics.size();
  auto worker = [&] {
    for (size_t j; (j = nextJob.fetch_add(1)) < total;) {
      bool ok;
      std::string path;
      if (j < sounds.size()) {
        const auto& s = sounds[j];
        path = s.path;
        auto mp3 = encodeMp3(s.make(s.seed), s.kind == SoundKind::Music ? 64 : 96);
        ok = !mp3.empty() && writeFile(hd / s.path, mp3);
      } else {
        size_t i = j - sounds.size();
        const Picture& p = *pics[i].picture;
        path = pics[i].listed();
        Canvas c(p.w, p.h);
        if (pics[i].english)
          p.drawEn(c);
        else
          p.draw(c);
        ok = savePicture(c, pics[i].file(out));
        if (!sheetFile.empty()) thumbs[i] = thumbnail(c, 144, 112);
      }
      if (!ok) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fprintf(stderr, "artgen: failed to write %s\n", path.c_str());
        ++failures;
      }
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(jobs);
  for (int i = 0; i < jobs; ++i) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  if (!sheetFile.empty()) writeSheet(sheetFile, pics, thumbs, jobs);
  closeFonts();
  IMG_Quit();
  SDL_Quit();
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("artgen: %zu pictures and %zu sounds in %.1f s on %d threads%s\n", pics.size(), sounds.size(),
              secs, jobs, failures ? " (with failures)" : "");
  if (failures) return 1;
  if (!stampFile.empty()) {
    std::ofstream s(stampFile, std::ios::trunc);
    s << pics.size() + sounds.size() << " resources\n";
  }
  return 0;
}
