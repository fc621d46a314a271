/*
 * Turns the name of a glyph set into its source text or into the path of its sheet on disk. The
 * search looks for the file first and consults the list of names only after it fails, to choose
 * the error message. A sheet in a searched folder is therefore found even when its name is not
 * listed.
 */
#include "app/glyph_sets.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/search_path.h"

namespace drizel {

std::string GlyphSetList() {
  std::string list;
  for (const char* name : kGlyphSetNames) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

const GlyphSetSource* FindGlyphSetSource(const std::string& name) {
  for (const GlyphSetSource& source : kGlyphSetSources) {
    if (name == source.name) return &source;
  }
  return nullptr;
}

// Tests the form alone: "hex" and an unknown "foo" pass, while "./hex", "hex.pcx" and an empty
// value do not.
bool IsGlyphSetName(const std::string& value) {
  return !value.empty() && value.find_first_of("/.") == std::string::npos;
}

std::string GlyphSetFile(const std::string& name) {
  return "glyphs/" + name + ".pcx";
}

bool FindGlyphSet(const std::string& name, std::string& path, std::string& error) {
  const std::string file = GlyphSetFile(name);
  std::vector<std::string> folders{""};  // the current directory first
  for (const std::string& folder : zolt::dataFolders) {
    // An empty entry would only search the current directory a second time.
    if (!folder.empty()) folders.push_back(folder);
  }
  for (const std::string& folder : folders) {
    const std::string place = (std::filesystem::path(folder) / file).string();
    // Taking an error code keeps is_regular_file from throwing; a place that cannot be examined
    // counts as not found, and the search moves on.
    std::error_code fault;
    if (std::filesystem::is_regular_file(place, fault)) {
      path = place;
      return true;
    }
  }
  const bool known = std::any_of(kGlyphSetNames.begin(), kGlyphSetNames.end(),
                                 [&name](const char* set) { return name == set; });
  if (!known) {
    error = "no glyph set \"" + name + "\" (the sets are " + GlyphSetList() +
            "; a file name needs a '/' or a '.')";
    return false;
  }
  error = "glyph set \"" + name + "\" not found: no " + file + " in the current directory";
  // Starts at 1 because entry 0 is the current directory, which the message has already named.
  for (std::size_t i = 1; i < folders.size(); ++i) error += ", \"" + folders[i] + "\"";
  return false;
}

}  // namespace drizel
