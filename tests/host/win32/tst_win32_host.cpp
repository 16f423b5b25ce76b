// The Windows-only host code, run under wine: theme, text conversion, argument splitting,
// window placement and the program's resources. Prints each failed check and ends with status 1
// when any failed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "launch_arguments.h"
#include "title_bar_theme.h"
#include "version_resource.h"
#include "wide_to_utf8.h"
#include "window_geometry.h"

namespace {

// Counters shared by every check; main prints both and turns any failure into exit status 1.
int failed = 0;
int passed = 0;

// Records the result and carries on instead of stopping, so one run lists every failed check by
// its label.
void check(bool ok, const std::string& what) {
  if (ok) {
    ++passed;
    return;
  }
  ++failed;
  std::printf("FAIL: %s\n", what.c_str());
}

// Renders a list as ["a""b"], with no separators, which is enough to tell the items apart in a
// failure message; an empty list prints [].
std::string quoted(const std::vector<std::string>& list) {
  std::string text = "[";
  for (const auto& item : list) text += "\"" + item + "\"";
  return text + "]";
}

// Records what the title bar was asked to be instead of asking the window manager.
struct AttributeCall {
  // The value is copied out of the caller's pointer during the call, so the test keeps what was
  // asked for and not a pointer to it.
  DWORD attribute;
  BOOL value;
  DWORD size;
};
// Cleared before each case, so its size tells how many times the theme code called the setter.
std::vector<AttributeCall> attributeCalls;

// Stands in for the real attribute setter. It reads value as a BOOL, and the size check on each
// call expects 4 bytes.
HRESULT WINAPI recordAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size) {
  attributeCalls.push_back({attribute, *static_cast<const BOOL*>(value), size});
  return S_OK;
}

const wchar_t* kPersonalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Writes the AppsUseLightTheme registry value in four forms. applyTitleBarTheme should call the
// setter exactly once for a DWORD, asking for a dark bar on 0 and a light one on 1. A missing
// value or a string value makes no call and returns false. The value is deleted before each case
// so no case sees the one before, and deleted again at the end so the test leaves none behind.
void titleBarFollowsTheAppTheme() {
  const DWORD dark = 0;
  const DWORD light = 1;
  const wchar_t* text = L"0";
  struct Case {
    const char* name;
    DWORD type;  // REG_NONE: the value is missing
    const void* data;
    DWORD size;
    bool set;
    BOOL darkBar;
  };
  const Case cases[] = {
      {"0 is dark", REG_DWORD, &dark, sizeof(dark), true, TRUE},
      {"1 is light", REG_DWORD, &light, sizeof(light), true, FALSE},
      {"missing leaves it", REG_NONE, nullptr, 0, false, FALSE},
      {"text leaves it", REG_SZ, text, sizeof(L"0"), false, FALSE},
  };
  for (const Case& c : cases) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
    if (c.type != REG_NONE) {
      RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", c.type, c.data,
                      c.size);
    }
    attributeCalls.clear();
    // A null window is passed, since the recording setter never uses it.
    const bool applied = win32::applyTitleBarTheme(nullptr, &recordAttribute);
    const std::string name = std::string("title bar: ") + c.name;
    check(applied == c.set, name + " (applied)");
    check(attributeCalls.size() == (c.set ? 1u : 0u), name + " (calls)");
    if (c.set && attributeCalls.size() == 1) {
      check(attributeCalls[0].attribute == 20, name + " (attribute)");
      check(attributeCalls[0].value == c.darkBar, name + " (value)");
      check(attributeCalls[0].size == 4, name + " (size)");
    }
  }
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
}

// The setting name reaches isThemeChangeMessage through lParam, as a window procedure would pass
// it. Only a WM_SETTINGCHANGE naming ImmersiveColorSet, or a colourisation message, counts as a
// change. A settings message with a null name must be refused.
void themeChangesAreRecognised() {
  struct Case {
    const char* name;
    UINT message;
    const wchar_t* setting;
    bool change;
  };
  const Case cases[] = {
      {"light/dark switch", WM_SETTINGCHANGE, L"ImmersiveColorSet", true},
      {"colourisation", WM_DWMCOLORIZATIONCOLORCHANGED, nullptr, true},
      {"other setting", WM_SETTINGCHANGE, L"intl", false},
      {"setting without name", WM_SETTINGCHANGE, nullptr, false},
      {"other message", WM_SIZE, nullptr, false},
  };
  for (const Case& c : cases) {
    const bool change = win32::isThemeChangeMessage(c.message, reinterpret_cast<LPARAM>(c.setting));
    check(change == c.change, std::string("theme message: ") + c.name);
  }
}

// wideToUtf8 gives an empty string for null, empty or malformed input. Input longer than
// kMaxWideLength is cut to that many code units before converting. For example, kMaxWideLength a's
// followed by bcd gives exactly kMaxWideLength bytes of a. A pair whose second unit lies past the
// cap leaves a lone high surrogate, and then the whole result is empty rather than cut short.
void wideTextBecomesUtf8() {
  const std::wstring atCap(win32::kMaxWideLength, L'a');
  const std::wstring overCap = atCap + L"bcd";
  // A pair that the cap cuts in two leaves a lone surrogate.
  std::wstring pairCut(win32::kMaxWideLength - 1, L'a');
  pairCut += L"\xD83D\xDE00";
  struct Case {
    const char* name;
    const wchar_t* text;
    std::string utf8;
  };
  const Case cases[] = {
      {"none", nullptr, ""},
      {"empty", L"", ""},
      {"plain and CJK", L"a\x4ED3\x5E93", "a\xE4\xBB\x93\xE5\xBA\x93"},
      {"pair", L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"lone high surrogate",
       L"a\xD83D"
       L"b",
       ""},
      {"lone low surrogate", L"\xDE00", ""},
      {"at the cap", atCap.c_str(), std::string(win32::kMaxWideLength, 'a')},
      {"over the cap", overCap.c_str(), std::string(win32::kMaxWideLength, 'a')},
      {"pair cut by the cap", pairCut.c_str(), ""},
  };
  for (const Case& c : cases) {
    const std::string utf8 = win32::wideToUtf8(c.text);
    // Only the size of a wrong result is printed, not its bytes.
    check(utf8 == c.utf8,
          std::string("utf-8: ") + c.name + " gave " + std::to_string(utf8.size()) + " bytes");
  }
}

// splitLaunchArguments drops the program name, quoted or not. It keeps blanks inside quotes and
// keeps empty quoted arguments, converting each argument to UTF-8. An argument holding a lone
// surrogate becomes an empty string, and the arguments after it still come through.
void commandLineSplits() {
  struct Case {
    const wchar_t* commandLine;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {L"tarvolt_desk.exe a \"b c\"", {"a", "b c"}},
      {L"tarvolt_desk.exe", {}},
      {L"\"C:\\Program Files\\Tarvolt\\tarvolt_desk.exe\" --x", {"--x"}},
      {L"tarvolt_desk.exe \x4ED3\x5E93 \"\"", {"\xE4\xBB\x93\xE5\xBA\x93", ""}},
      {L"tarvolt_desk.exe a\xD83D z", {"", "z"}},
  };
  for (const Case& c : cases) {
    const auto arguments = win32::splitLaunchArguments(c.commandLine);
    check(arguments == c.arguments,
          "arguments: " + win32::wideToUtf8(c.commandLine) + " gave " + quoted(arguments));
  }
}

// Position and size are scaled by dpi/96. At 120 dpi, 1280 becomes 1600 and 10 becomes 12.5, which
// is expected as 12. At 144 dpi, 10 becomes 15 and 720 becomes 1080.
void windowPlaceScalesWithDpi() {
  struct Case {
    UINT dpi;
    win32::WindowRect rect;
  };
  const Case cases[] = {
      {96, {10, 10, 1280, 720}},
      {120, {12, 12, 1600, 900}},
      {144, {15, 15, 1920, 1080}},
  };
  for (const Case& c : cases) {
    const auto rect = win32::scaledWindowRect(POINT{10, 10}, SIZE{1280, 720}, c.dpi);
    check(rect == c.rect, "window place at " + std::to_string(c.dpi) +
                              " dpi: " + std::to_string(rect.x) + "," + std::to_string(rect.y) +
                              " " + std::to_string(rect.width) + "x" + std::to_string(rect.height));
  }
}

// The resource `id` of `type` of this program, as bytes.
std::string resourceBytes(const wchar_t* type, WORD id) {
  // Each step depends on the one before it. A missing resource at any step gives an empty string,
  // which the checks below then fail on by size or content.
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
  HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  // The length comes from SizeofResource, since resource data need not end with a terminator.
  return std::string(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

// Compares this executable's own version resource, both its strings and its numbers, with the
// build's version text. That text must itself be 1.0.0+1, so a wrong build definition fails too.
void resourcesDescribeTheProgram() {
  HMODULE self = GetModuleHandleW(nullptr);
  check(win32::productVersion(self) == TARVOLT_VERSION_TEXT,
        "product version: " + win32::productVersion(self));
  check(std::string(TARVOLT_VERSION_TEXT) == "1.0.0+1", "version text of the build");
  struct Text {
    const wchar_t* name;
    const char* value;
  };
  const Text texts[] = {{L"FileVersion", TARVOLT_VERSION_TEXT},
                        {L"ProductName", "Tarvolt WMS"},
                        {L"FileDescription", "Tarvolt WMS"},
                        {L"InternalName", "tarvolt_desk"},
                        {L"OriginalFilename", "tarvolt_desk.exe"}};
  for (const Text& t : texts) {
    const std::string value = win32::versionString(self, t.name);
    check(value == t.value, "version block: " + win32::wideToUtf8(t.name) + " is " + value);
  }

  // The numeric file and product versions: major.minor.patch.build.
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(self, path, MAX_PATH);
  // A size of zero means the file has no version block. hasFixed then stays false, and the numeric
  // check fails before fixed is dereferenced.
  std::vector<char> block(GetFileVersionInfoSizeW(path, nullptr));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  const bool hasFixed =
      !block.empty() && GetFileVersionInfoW(path, 0, block.size(), block.data()) &&
      VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) &&
      fixedSize >= sizeof(VS_FIXEDFILEINFO);
  // Parses major.minor.patch+build into four numbers; any field that sscanf cannot read stays 0.
  unsigned numbers[4] = {};
  std::sscanf(TARVOLT_VERSION_TEXT, "%u.%u.%u+%u", &numbers[0], &numbers[1], &numbers[2],
              &numbers[3]);
  // Each DWORD packs two 16-bit numbers with the first one in the high word. For 1.0.0+1, high is
  // 1<<16 = 65536 and low is 1.
  const DWORD high = MAKELONG(numbers[1], numbers[0]);
  const DWORD low = MAKELONG(numbers[3], numbers[2]);
  check(hasFixed && fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low &&
            fixed->dwProductVersionMS == high && fixed->dwProductVersionLS == low,
        "numeric versions");

  // The icon group: a directory header of 3 words, then one 14-byte entry per image.
  const std::string group = resourceBytes(MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, 101);
  WORD count = 0;
  // The image count is the third header word, at byte offset 4. It is read only when the whole
  // header is present.
  if (group.size() >= 6) std::memcpy(&count, group.data() + 4, sizeof(count));
  check(count == 7 && group.size() == 6 + 14u * count,
        "icon group 101 has " + std::to_string(count) + " images");
  std::vector<int> sides;
  // The loop also stops when an entry would run past the end of the data, so a short group is
  // never read beyond its size.
  for (WORD i = 0; i < count && group.size() >= 6 + 14u * (i + 1); ++i) {
    // The first byte of an entry is the image width. One byte cannot hold 256, so 0 stands for it.
    const auto side = static_cast<unsigned char>(group[6 + 14 * i]);
    sides.push_back(side == 0 ? 256 : side);
  }
  check(sides == std::vector<int>{16, 24, 32, 48, 64, 128, 256}, "icon sizes");

  const std::string manifest = resourceBytes(MAKEINTRESOURCEW(24) /* RT_MANIFEST */, 1);
  // The manifest is searched as raw text; each check only asks that its string appears somewhere
  // in it.
  check(manifest.find("PerMonitorV2") != std::string::npos, "manifest: DPI awareness");
  check(manifest.find("level=\"asInvoker\" uiAccess=\"false\"") != std::string::npos,
        "manifest: execution level");
  check(manifest.find("8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a") != std::string::npos,
        "manifest: Windows 10");
}

}  // namespace

// Every group runs whatever the earlier groups found, and the summary line comes last.
int main() {
  titleBarFollowsTheAppTheme();
  themeChangesAreRecognised();
  wideTextBecomesUtf8();
  commandLineSplits();
  windowPlaceScalesWithDpi();
  resourcesDescribeTheProgram();
  std::printf("tst_win32_host: %d checks passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
