// SDL's library as the back end loads it: every function of the table from the installed
// library, and a plain reason for a library that is missing or not SDL's.
#include "platform/sdl/sdl_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace zolt::platform::sdl {
namespace {

using ::testing::HasSubstr;

TEST(OpenSdlLibrary, ResolvesEveryFunctionOfTheInstalledLibrary) {
  SdlFunctions functions;
  std::string error = "stale";
  ASSERT_TRUE(OpenSdlLibrary(kSdlLibraryFile, functions, error)) << error;
  EXPECT_EQ(error, "");
#define ZOLT_SDL_EXPECT_RESOLVED(name) EXPECT_NE(functions.name, nullptr) << #name;
  ZOLT_SDL_FUNCTIONS(ZOLT_SDL_EXPECT_RESOLVED)
#undef ZOLT_SDL_EXPECT_RESOLVED
}

TEST(OpenSdlLibrary, SaysWhyALibraryCannotServe) {
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"libzolt-there-is-no-such-library.so.0",
       "the SDL library libzolt-there-is-no-such-library.so.0 could not be loaded ("},
      // A library that opens but is not SDL's: the first function of the list that it lacks.
      {"libm.so.6",
       "the SDL library libm.so.6 cannot be used: it has no function SDL_AddEventWatch"},
  };
  for (const Case& c : cases) {
    SdlFunctions functions;
    std::string error;
    EXPECT_FALSE(OpenSdlLibrary(c.file, functions, error)) << c.file;
    EXPECT_THAT(error, HasSubstr(c.reason));
    EXPECT_EQ(functions.SDL_Init, nullptr) << "a table half filled from " << c.file;
  }
}

}  // namespace
}  // namespace zolt::platform::sdl
