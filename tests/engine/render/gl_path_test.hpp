#pragma once
// Tests of the GL path off screen, as the window draws: a harness drawing through it at
// 270x480 with a camera. Without a GL context off screen the tests are skipped.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/drawing_system.hpp"
#include "engine/render/gl_device.hpp"
#include "tests/engine/render/drawn_harness.hpp"

namespace testing_support {

class GlPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::BackendOptions options{270, 480};
    options.gpu = true;
    d_ = std::make_unique<DrawnHarness>(options);
    if (!d_->backend.gpu()) GTEST_SKIP() << "no GL context off screen";
    d_->AddCamera();
  }
  engine::GlDevice& gl() {
    return *d_->runtime().GetSystem<engine::DrawingSystem>()->target()->gl();
  }

  std::unique_ptr<DrawnHarness> d_;
};

}  // namespace testing_support
