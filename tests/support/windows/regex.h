// POSIX extended regular expressions on the C++ library's, for Google Test on Windows: there it
// would fall back to a simple matcher of its own without groups or alternatives, which many of
// the tests' expected messages use. Only what Google Test calls is here.
#pragma once

#include <cstddef>
#include <regex>

#define REG_EXTENDED 1
#define REG_NOMATCH 1
#define REG_BADPAT 2

struct regex_t {
  std::regex* expression = nullptr;
};

struct regmatch_t {
  std::ptrdiff_t rm_so = -1;
  std::ptrdiff_t rm_eo = -1;
};

inline int regcomp(regex_t* compiled, const char* pattern, int) {
  try {
    compiled->expression = new std::regex(pattern, std::regex::extended);
    return 0;
  } catch (const std::regex_error&) {
    compiled->expression = nullptr;
    return REG_BADPAT;
  }
}

inline int regexec(const regex_t* compiled, const char* text, std::size_t count,
                   regmatch_t* matches, int) {
  std::cmatch found;
  if (compiled->expression == nullptr || !std::regex_search(text, found, *compiled->expression)) {
    return REG_NOMATCH;
  }
  if (count > 0) matches[0] = {found.position(0), found.position(0) + found.length(0)};
  return 0;
}

inline void regfree(regex_t* compiled) {
  delete compiled->expression;
  compiled->expression = nullptr;
}
