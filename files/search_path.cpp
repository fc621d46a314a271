/*
 * Expands a bare name into the paths to try from the shared dataFolders, and words the search
 * description from that same list so that the two agree.
 */
#include "files/search_path.h"

#include <cstddef>
#include <filesystem>

namespace zolt {

std::vector<std::string> dataFolders;

static bool IsBareName(const std::string& fileName) {
  return !fileName.empty() && fileName.find('/') == std::string::npos;
}

std::vector<std::string> SearchPlaces(const std::string& fileName) {
  std::vector<std::string> places{fileName};
  if (!IsBareName(fileName)) return places;
  for (const std::string& folder : dataFolders) {
    if (!folder.empty()) places.push_back((std::filesystem::path(folder) / fileName).string());
  }
  return places;
}

std::string DescribeSearch(const std::string& fileName) {
  const std::vector<std::string> places = SearchPlaces(fileName);
  // A single place means no data folder was added; otherwise place 0 is the name itself, so the
  // loop starts at 1.
  if (places.size() == 1) return "";
  std::string text = "searched the current directory";
  for (std::size_t i = 1; i < places.size(); ++i) {
    text += ", \"" + std::filesystem::path(places[i]).parent_path().string() + "\"";
  }
  return text;
}

}  // namespace zolt
