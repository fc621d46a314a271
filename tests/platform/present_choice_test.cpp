#include "platform/present_choice.h"

#include <gtest/gtest.h>

namespace zolt::platform {
namespace {

TEST(RendererDrawsInSoftware, ChoosesTheSurfaceWhereTheRendererDrawsInSoftware) {
  struct Case {
    bool softwareRenderer;
    const char* glRenderer;
    PresentPath expected;
  };
  const Case cases[] = {
      {false, "llvmpipe (LLVM 15.0.6, 256 bits)", PresentPath::kSurface},
      {false, "softpipe", PresentPath::kSurface},
      {false, "Software Rasterizer (SWRast)", PresentPath::kSurface},
      {true, "", PresentPath::kSurface},  // SDL's own software renderer
      {false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", PresentPath::kTexture},
      {false, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", PresentPath::kTexture},
      {false, "", PresentPath::kTexture},  // a renderer that is not GL and not software
  };
  for (const Case& c : cases) {
    const PresentPath chosen = RendererDrawsInSoftware(c.softwareRenderer, c.glRenderer)
                                   ? PresentPath::kSurface
                                   : PresentPath::kTexture;
    EXPECT_EQ(chosen, c.expected) << c.glRenderer;
  }
}

TEST(RequestedPresentPath, NamesOnlyTextureOrSurface) {
  EXPECT_EQ(RequestedPresentPath("texture"), PresentPath::kTexture);
  EXPECT_EQ(RequestedPresentPath("SURFACE"), PresentPath::kSurface);
  EXPECT_EQ(RequestedPresentPath(nullptr), std::nullopt);
  EXPECT_EQ(RequestedPresentPath(""), std::nullopt);
  EXPECT_EQ(RequestedPresentPath("gpu"), std::nullopt);
}

TEST(RequestedScaleFilter, IsLinearUnlessNearestIsAskedFor) {
  EXPECT_EQ(RequestedScaleFilter("nearest"), ScaleFilter::kNearest);
  EXPECT_EQ(RequestedScaleFilter("linear"), ScaleFilter::kLinear);
  EXPECT_EQ(RequestedScaleFilter(nullptr), ScaleFilter::kLinear);
  EXPECT_EQ(RequestedScaleFilter("bicubic"), ScaleFilter::kLinear);
}

}  // namespace
}  // namespace zolt::platform
