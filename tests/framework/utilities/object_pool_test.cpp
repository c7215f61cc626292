// The object pool as a data asset with real clones: slot order, freed slots, requests
// that do not take, empty pools, missing components and the key errors.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "framework/framework_types.hpp"
#include "framework/utilities/zo_pool.hpp"
#include "tests/support/harness.hpp"

using engine::Rigidbody2D;
using engine::SceneObject;
using engine::SpriteRenderer;
using framework::DuplicatePoolKey;
using framework::PoolKeyNotFound;
using framework::ZoPool;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// Runs ZoPool against a real engine runtime. Each test hands its own initData to Pool, which
// writes the asset, starts a harness, loads scene A and returns the pool instance. Init then
// clones the prefabs into poolList, one row per key with poolHolder giving the row index, and
// GetPool hands out inactive clones from a row. ZoPool keeps static state that outlives a test, so
// it is cleared on both sides of each one.
class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    framework::RegisterFrameworkTypes();
    ZoPool::ResetClassStateForTests();
    ZoPool::inst.reset();
    // The prefab has a SpriteRenderer and no Rigidbody2D, so tests can ask for a component the
    // clones have and for one they lack.
    assets.Write(
        "prefabs/Token.json",
        R"({"name": "Token", "components": [{"type": "SpriteRenderer", "sprite": "ball"}]})");
    assets.Write("scenes/A.json", R"({"objects": []})");
  }
  void TearDown() override {
    h.reset();
    ZoPool::ResetClassStateForTests();
    ZoPool::inst.reset();
  }
  // The text is spliced unquoted into the asset, so it must be a JSON array. The result is null
  // when the asset is refused. The scene check is an EXPECT because gtest's ASSERT macros need a
  // void function.
  ZoPool* Pool(const std::string& initData) {
    assets.Write("resources/ZoPool.json", R"({"type": "ZoPool", "initData": )" + initData + "}");
    h = std::make_unique<Harness>(assets.path());
    EXPECT_EQ(h->LoadScene("A"), "");
    return ZoPool::instance();
  }

  // Declared before h and so destroyed after it, since the harness is built on this object's path.
  ScratchAssets assets;
  std::unique_ptr<Harness> h;
};

}  // namespace

TEST_F(ObjectPoolTest, HandsOutFreeClonesInSlotOrderAndNeverGrows) {
  // The empty pool comes first on purpose: it still takes row 0, which puts "tokens" in row 1.
  ZoPool* pool = Pool(R"([{"key": "none", "poolAmount": 0, "source": "Token"},
                          {"key": "tokens", "poolAmount": 3, "source": "Token"}])");
  ASSERT_NE(pool, nullptr);
  EXPECT_THROW(pool->GetPool<SpriteRenderer>("tokens"), PoolKeyNotFound);  // before Init
  pool->Init();
  EXPECT_EQ(pool->poolHolder.at("tokens"), 1);
  const auto& slots = pool->poolList[1];
  ASSERT_EQ(slots.size(), 3u);
  for (const auto& slot : slots) {
    ASSERT_TRUE(slot.alive());
    EXPECT_FALSE(slot->activeSelf());
    EXPECT_EQ(slot->transform()->parent(), nullptr);
    EXPECT_EQ(slot->scene(), (*h)->activeScene());
  }
  // Init leaves inst on the last clone it made, here the third of three.
  EXPECT_EQ(ZoPool::inst.get(), slots[2].get());
  // A known key with no clones gives null; only an unknown key throws.
  EXPECT_EQ(pool->GetPool<SpriteRenderer>("none"), nullptr);

  // Each request activates the clone it returns, so request i skips the i slots before it and
  // lands on slot i.
  for (int i = 0; i < 3; ++i) {
    SpriteRenderer* got = pool->GetPool<SpriteRenderer>("tokens");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->sceneObject(), slots[static_cast<size_t>(i)].get());
    EXPECT_TRUE(got->sceneObject()->activeSelf());
  }
  EXPECT_EQ(pool->GetPool<SpriteRenderer>("tokens"), nullptr);
  EXPECT_EQ(pool->poolList[1].size(), 3u);

  // Switching a clone off hands it back; only its own flag counts, not a parent's.
  slots[1]->SetActive(false);
  // Slots 0 and 2 are still active, so slot 1 is the only one free.
  EXPECT_EQ(pool->GetPool<SpriteRenderer>("tokens")->sceneObject(), slots[1].get());
  SceneObject* holder = h->Create("holder");
  slots[0]->transform()->SetParent(holder->transform());
  holder->SetActive(false);
  // Slot 0 is now inactive in the hierarchy, but its own flag is still on, so all three slots
  // count as taken.
  EXPECT_EQ(pool->GetPool<SpriteRenderer>("tokens"), nullptr);
}

TEST_F(ObjectPoolTest, RequestsThatDoNotTakeAndComponentsTheCloneLacks) {
  ZoPool* pool = Pool(R"([{"key": "tokens", "poolAmount": 2, "source": "Token"}])");
  pool->Init();
  SpriteRenderer* first = pool->GetPool<SpriteRenderer>("tokens", false);
  ASSERT_NE(first, nullptr);
  // Passing false leaves the clone inactive, so slot 0 is still free and comes back again.
  EXPECT_EQ(pool->GetPool<SpriteRenderer>("tokens", false), first);
  EXPECT_FALSE(first->sceneObject()->activeSelf());
  // A type the clone does not have: the clone is taken all the same.
  EXPECT_EQ(pool->GetPool<Rigidbody2D>("tokens"), nullptr);
  EXPECT_TRUE(first->sceneObject()->activeSelf());
  // The failed Rigidbody2D request used up slot 0, which leaves slot 1 for this one.
  EXPECT_EQ(pool->GetPool<SpriteRenderer>("tokens")->sceneObject(), pool->poolList[0][1].get());
  EXPECT_THROW(pool->GetPool<SpriteRenderer>("Tokens"), PoolKeyNotFound);
  // A second Init fails at the first key.
  EXPECT_THROW(pool->Init(), DuplicatePoolKey);
}

TEST_F(ObjectPoolTest, ADuplicateKeyStopsInitAfterThePoolsBeforeIt) {
  ZoPool* pool = Pool(R"([{"key": "a", "poolAmount": 1, "source": "Token"},
                          {"key": "b", "poolAmount": 2, "source": "Token"},
                          {"key": "a", "poolAmount": 1, "source": "Token"},
                          {"key": "c", "poolAmount": 1, "source": "Token"}])");
  EXPECT_THROW(pool->Init(), DuplicatePoolKey);
  // Rows "a" and "b" stay usable. The third entry adds no row and "c" is not reached.
  EXPECT_EQ(pool->poolList.size(), 2u);
  EXPECT_EQ(pool->poolList[1].size(), 2u);
  EXPECT_NE(pool->GetPool<SpriteRenderer>("b"), nullptr);
  EXPECT_THROW(pool->GetPool<SpriteRenderer>("c"), PoolKeyNotFound);
}

TEST_F(ObjectPoolTest, ClonesOfAnUnloadedSceneAreNotHandedOut) {
  ZoPool* pool = Pool(R"([{"key": "tokens", "poolAmount": 1, "source": "Token"}])");
  pool->Init();
  (*h)->LoadScene("A");
  h->Step();
  // The clones belonged to the replaced scene, so the slot holds a dead reference that must be
  // passed over.
  EXPECT_EQ(pool->GetPool<SpriteRenderer>("tokens"), nullptr);
}

TEST_F(ObjectPoolTest, AFaultyEntryFailsTheAssetWithItsPath) {
  // The entry is refused while the asset loads, before any Init, and the logged path carries the
  // entry's index.
  EXPECT_EQ(Pool(R"([{"key": "tokens", "poolAmount": -1, "source": "Token"}])"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("/initData/0/poolAmount: a pool holds 0 or more clones"));
  ZoPool::ResetClassStateForTests();
  EXPECT_EQ(Pool(R"([{"key": "tokens", "poolAmount": 1, "source": "Nothing"}])"), nullptr);
  EXPECT_TRUE(engine::Log::Contains("/initData/0/source: no prefab \"Nothing\""));
}
