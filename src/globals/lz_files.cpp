#include "lz_files.h"

#include <QFileInfo>

namespace {

std::string slashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

bool isBareExtension(const std::string& part) {
  return part.size() > 1 && part[0] == '.' && part != ".." && part.find('/') == std::string::npos;
}

// A name such as "text." whose dot asks for the extension that follows.
bool endsWithNameDot(const std::string& built) {
  if (built.empty() || built.back() != '.') return false;
  const size_t slash = built.rfind('/');
  const std::string last = built.substr(slash == std::string::npos ? 0 : slash + 1);
  return last != "." && last != ".." && last.size() > 1;
}

}  // namespace

std::string BuildNewPath(const std::vector<std::string>& Parts) {
  std::string built;
  for (const std::string& raw : Parts) {
    if (raw.empty()) continue;
    std::string part = raw;
    if (built.empty()) {
      built = part;
      continue;
    }
    const bool endsSep = built.back() == '/' || built.back() == '\\';
    const bool startsSep = part[0] == '/' || part[0] == '\\';
    if (endsSep && startsSep) part.erase(0, 1);
    if (!endsSep && !startsSep) built += '/';
    built += part;
  }
  return built;
}

std::string MkPath(const std::vector<std::string>& Parts) {
  std::vector<std::string> parts;
  parts.reserve(Parts.size());
  for (const std::string& p : Parts)
    if (!p.empty()) parts.push_back(slashes(p));
  std::string lastGlued;
  if (parts.size() > 1) {
    const std::string& last = parts.back();
    const std::string& before = parts[parts.size() - 2];
    if (isBareExtension(last) && before.back() != '/') {
      lastGlued = last;
    } else if (endsWithNameDot(before) && last[0] != '.' && last[0] != '/') {
      lastGlued = last;
    }
    if (!lastGlued.empty()) parts.pop_back();
  }
  std::string path = BuildNewPath(parts);
  if (!lastGlued.empty()) {
    if (path.back() == '.' && lastGlued[0] == '.') path.pop_back();
    path += lastGlued;
  }
  std::string collapsed;
  collapsed.reserve(path.size());
  for (char c : path)
    if (!(c == '/' && !collapsed.empty() && collapsed.back() == '/')) collapsed += c;
  return collapsed;
}

std::string ExtractFileDirectory_(const std::string& Path) {
  const std::string p = slashes(Path);
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

bool DE_(const std::string& Path) {
  return !Path.empty() && QFileInfo(QString::fromStdString(slashes(Path))).isDir();
}
