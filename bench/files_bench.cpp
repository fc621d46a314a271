// Reading every member of a 400-member archive through the archive reader, beside opening
// and reading the same 400 files from a directory with fopen and fread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/bgf/archive_writer.h"
#include "zolt.h"

namespace {

constexpr int kMemberCount = 400;

// Two sets of names: numbered ones, whose digit sums make many entries share a checksum (each
// sharer costs the lookup a read of its name field), and word-like ones that rarely share.
enum NameSet { kNumbered = 0, kWordLike = 1 };

std::string MemberName(NameSet set, int i) {
  if (set == kNumbered) return "GLYPH" + std::to_string(1000 + i) + ".SPR";
  std::string name;
  uint32_t seed = 2654435761u * static_cast<uint32_t>(i + 1);
  const int length = 4 + i % 8;
  for (int j = 0; j < length; ++j) {
    seed = seed * 1664525u + 1013904223u;
    name += static_cast<char>('A' + (seed >> 24) % 26);
  }
  return name + std::to_string(i % 10) + ".DAT";
}

// The members as files in a directory and as one archive, made once and removed at exit.
struct Resources {
  explicit Resources(NameSet set) {
    directory = std::filesystem::temp_directory_path() /
                ("zolt-files-bench-" + std::to_string(static_cast<int>(set)));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    std::vector<zolt::bgf::ArchiveMember> members;
    for (int i = 0; i < kMemberCount; ++i) {
      // Sizes of small resources, 512 bytes to 16 KB.
      std::string data(static_cast<std::size_t>(512 + (i * 2749) % 16000), '\0');
      for (std::size_t j = 0; j < data.size(); ++j) data[j] = static_cast<char>(i + j * 13);
      const std::string name = MemberName(set, i);
      Write(directory / name, data);
      names.push_back(name);
      paths.push_back((directory / name).string());
      members.push_back({name, std::move(data)});
      largest = std::max(largest, members.back().data.size());
    }
    archive = (directory / "res.bgf").string();
    Write(archive, zolt::bgf::BuildArchive(members));
    buffer.resize(largest);
  }
  ~Resources() { std::filesystem::remove_all(directory); }

  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path directory;
  std::string archive;
  std::vector<std::string> names;
  std::vector<std::string> paths;
  std::size_t largest = 0;
  std::vector<char> buffer;
};

Resources& Shared(int64_t set) {
  static Resources numbered(kNumbered);
  static Resources wordLike(kWordLike);
  return set == kNumbered ? numbered : wordLike;
}

void BM_ArchiveOpenAndRead400(benchmark::State& state) {
  Resources& r = Shared(state.range(0));
  int64_t bytes = 0;
  for (auto _ : state) {
    const uint8_t archive = zolt::OpenBigfile(r.archive);
    for (const std::string& name : r.names) {
      const uint16_t subFile = zolt::OpenSubFile(archive, name);
      const int32_t size = zolt::SubFileSize(archive, subFile);
      if (zolt::ReadSubFile(archive, subFile, r.buffer.data(), size) != zolt::kBigfileOk) {
        state.SkipWithError("read failed");
      }
      zolt::CloseSubFile(archive, subFile);
      bytes += size;
    }
    zolt::CloseBigfile(archive);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMemberCount);
  state.SetBytesProcessed(bytes);
}

void BM_DirectoryFopenAndFread400(benchmark::State& state) {
  Resources& r = Shared(state.range(0));
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& path : r.paths) {
      std::FILE* file = std::fopen(path.c_str(), "rb");
      if (file == nullptr) {
        state.SkipWithError("open failed");
        break;
      }
      bytes += static_cast<int64_t>(std::fread(r.buffer.data(), 1, r.buffer.size(), file));
      std::fclose(file);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMemberCount);
  state.SetBytesProcessed(bytes);
}

BENCHMARK(BM_ArchiveOpenAndRead400)->Arg(kNumbered)->Arg(kWordLike)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectoryFopenAndFread400)
    ->Arg(kNumbered)
    ->Arg(kWordLike)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
