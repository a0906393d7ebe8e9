// The water render feature: its creation step (the debug table, the missing shader and
// texture), the passes it adds and what they record per camera, the caustic quad, and the
// caustic texture's loading.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/water/CausticPattern.h"
#include "content/water/CausticTexture.h"
#include "content/water/CausticsShader.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/water/WaterCausticsPass.h"
#include "game/water/WaterFxPass.h"
#include "game/diagnostics/Utility.h"
#include "game/water/WaterSystemFeature.h"

using namespace engine;
using namespace engine::render;
using WaterSystem::WaterCausticsPass;
using WaterSystem::WaterFxPass;
using WaterSystem::WaterSystemFeature;
using DebugMode = WaterSystemFeature::DebugMode;

namespace {

// Exercises the water feature at two levels. Some tests call create and the passes' setup, execute
// and cleanup directly, with a hand-built CameraContext, and read the recorded commands. Others
// put the feature in a Renderer, run a frame and compare step names and temporary targets, so the
// outcome is judged by what is recorded and not by pixels drawn. The shader registry and the log
// sink are shared by the tests, so whatever changes one of them has to put it back.
constexpr const char* kShaderName = "Hidden/Skerry/Caustics";

// Log lines while alive.
struct LogCapture {
  std::vector<std::string> lines;
  log::Sink previous;
  LogCapture() {
    previous = log::setSink([this](log::Level, std::string_view l) { lines.emplace_back(l); });
  }
  ~LogCapture() { log::setSink(previous); }
};

// create looks the caustics shader up by name, so it is registered again before each test; one
// test below takes it out of the registry.
class WaterFeature : public ::testing::Test {
 protected:
  void SetUp() override { content::registerCausticsShader(); }
  // The texture and the debug mode are set before create because that step turns them into
  // material state. With a texture present, the missing-texture line is not logged.
  std::shared_ptr<WaterSystemFeature> made(DebugMode debug = DebugMode::Disabled) {
    auto f = std::make_shared<WaterSystemFeature>();
    f->causticTexture = Texture::solid(glm::vec4(0.5f));
    f->settings.debug = debug;
    f->create();
    return f;
  }
};

// One row of expected results: the two blend values as the material stores them, the state of the
// _DEBUG keyword, and the event of the caustics pass.
struct CreationCase {
  DebugMode debug;
  int src, dst;
  bool keyword;
  int event;
};

TEST_F(WaterFeature, TheDebugModeSetsBlendKeywordAndEvent) {
  const CreationCase cases[] = {
      {DebugMode::Disabled, 2, 0, false, 401},
      {DebugMode::WaterEffects, 2, 0, false, RenderPassEvent::Default},  // the shader's own
      {DebugMode::Caustics, 1, 0, true, 600},
  };
  for (const CreationCase& c : cases) {
    auto f = made(c.debug);
    const Material& m = *f->causticMaterial();
    SCOPED_TRACE(int(c.debug));
    // The -1 is the fallback for a property that was never set. No row expects -1, so a blend
    // value that create forgot to write fails here instead of passing as 0.
    EXPECT_EQ(m.getInt(WaterSystemFeature::SrcBlend, -1), c.src);
    EXPECT_EQ(m.getInt(WaterSystemFeature::DstBlend, -1), c.dst);
    EXPECT_EQ(m.isKeywordEnabled("_DEBUG"), c.keyword);
    EXPECT_EQ(f->causticsPass()->event(), c.event);
    // The effects map's event is the same in all three modes; the debug mode moves only the
    // caustics pass.
    EXPECT_EQ(f->waterFxPass()->event(), 250);
    EXPECT_EQ(f->causticsPass()->WaterCausticMaterial, f->causticMaterial());
  }
}

TEST_F(WaterFeature, CausticsAndBackRestoresTheMultiply) {
  auto f = made(DebugMode::Disabled);
  // Holding the first material keeps it alive, so the later inequality cannot be upset by a new
  // material landing at a freed address.
  const auto first = f->causticMaterial();
  f->settings.debug = DebugMode::Caustics;
  // Changing the settings has no effect on the material by itself in these tests; create is called
  // again after each change. Since it starts from a new material, the keyword and blend values of
  // Caustics mode cannot linger.
  f->create();
  EXPECT_TRUE(f->causticMaterial()->isKeywordEnabled("_DEBUG"));
  f->settings.debug = DebugMode::Disabled;
  f->create();
  const Material& m = *f->causticMaterial();
  EXPECT_NE(f->causticMaterial(), first) << "each creation step makes a new material";
  EXPECT_EQ(m.getInt(WaterSystemFeature::SrcBlend, -1), 2);
  EXPECT_EQ(m.getInt(WaterSystemFeature::DstBlend, -1), 0);
  EXPECT_FALSE(m.isKeywordEnabled("_DEBUG"));
  EXPECT_EQ(f->causticsPass()->event(), 401);
}

TEST_F(WaterFeature, SettingsAndTextureGoToTheMaterial) {
  auto f = std::make_shared<WaterSystemFeature>();
  EXPECT_FLOAT_EQ(f->settings.causticScale, 0.25f);
  EXPECT_FLOAT_EQ(f->settings.causticBlendDistance, 3.0f);
  EXPECT_EQ(f->settings.debug, DebugMode::Disabled);
  f->causticTexture = Texture::solid(glm::vec4(1.0f));
  // Both values differ from the defaults checked above, so a create that ignored the settings and
  // wrote 0.25 and 3 would fail.
  f->settings.causticScale = 0.5f;
  f->settings.causticBlendDistance = 7.0f;
  LogCapture log;
  f->create();
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(f->causticShader, Shader::find(kShaderName)) << "found by name";
  const Material& m = *f->causticMaterial();
  EXPECT_FLOAT_EQ(m.getFloat(WaterSystemFeature::Size), 0.5f);
  EXPECT_FLOAT_EQ(m.getFloat(propertyId("_BlendDistance")), 7.0f);
  EXPECT_EQ(m.getTexture(WaterSystemFeature::CausticTexture), f->causticTexture);
}

TEST_F(WaterFeature, AMadeTextureIsMadeOnceByTheFirstCreationStep) {
  auto f = std::make_shared<WaterSystemFeature>();
  int made = 0;
  const auto texture = Texture::solid(glm::vec4(0.25f));
  // The lambda counts its calls through a reference, so the count shows when the texture is made
  // as well as how often. It must be 0 before create, and 1 after two creation steps, because the
  // second step reuses the first texture.
  f->causticTextureMaker = [&] {
    ++made;
    return texture;
  };
  EXPECT_EQ(made, 0) << "nothing is made before a renderer takes the feature";
  LogCapture log;
  f->create();
  f->create();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(log.lines.empty()) << "a texture still to make is not a missing one";
  EXPECT_EQ(f->causticMaterial()->getTexture(WaterSystemFeature::CausticTexture), texture);

  auto given = std::make_shared<WaterSystemFeature>();
  given->causticTexture = texture;
  // This maker raises the same counter, so a count still at 1 after create proves that it was not
  // called at all.
  given->causticTextureMaker = [&] {
    ++made;
    return Texture::solid(glm::vec4(1.0f));
  };
  given->create();
  EXPECT_EQ(made, 1) << "a texture set outright wins over the maker";
  EXPECT_EQ(given->causticMaterial()->getTexture(WaterSystemFeature::CausticTexture), texture);
}

TEST_F(WaterFeature, AMissingTextureIsLoggedOnceAndLeavesTheMapEmpty) {
  auto f = std::make_shared<WaterSystemFeature>();
  LogCapture log;
  f->create();
  EXPECT_EQ(log.lines, std::vector<std::string>{"Caustics Texture missing, attempting to load."});
  ASSERT_TRUE(f->causticMaterial());
  EXPECT_FALSE(f->causticMaterial()->getTexture(WaterSystemFeature::CausticTexture));
  // An empty texture slot and an absent property could both read back as no texture. This check
  // tells them apart: the material has the property, with nothing in it.
  EXPECT_TRUE(f->causticMaterial()->hasProperty(WaterSystemFeature::CausticTexture));
}

TEST_F(WaterFeature, WithoutTheShaderTheMapIsStillMadeButNoCausticsDrawn) {
  Shader::unregisterShader(kShaderName);
  Runtime runtime;
  auto& renderer = runtime.addSystem<Renderer>();
  renderer.setDrawableSize(640, 360);
  runtime.createObject("camera").addComponent<Camera>();
  auto f = std::make_shared<WaterSystemFeature>();
  // Adding the feature to the pipeline runs its creation step, so the shader has to be
  // unregistered before this line.
  renderer.pipeline().addFeature(f);  // the creation step
  // The shader returns to the registry only after the creation step. The feature still has none
  // below, because the lookup happened in create. It also leaves the registry complete for later
  // tests that do not use this fixture.
  content::registerCausticsShader();
  EXPECT_FALSE(f->causticShader);
  EXPECT_FALSE(f->causticMaterial());
  EXPECT_FALSE(f->causticsPass()->WaterCausticMaterial);
  runtime.runFrame(1.0f / 60.0f);
  ASSERT_EQ(renderer.lastTemporaryTargets().size(), 1u);
  EXPECT_EQ(renderer.lastTemporaryTargets()[0].first, propertyId("_WaterFXMap"));
  CommandBuffer commands;
  // The pass is run directly with no material. It must record nothing, not even an empty profiling
  // scope.
  f->causticsPass()->execute({*Camera::main(runtime), runtime, 640, 360, {}, {}, true}, commands);
  EXPECT_TRUE(commands.commands().empty());
}

struct SizeCase {
  int width, height, mapWidth, mapHeight;
};

TEST_F(WaterFeature, TheEffectsMapIsHalfTheCameraAndTheCausticsFollowTheSky) {
  // Halving rounds down and stops at 1. A height of 361 gives 180, and 1281 x 1 gives 640 x 1,
  // because half of 1 would round to 0 and a target needs at least one texel.
  const SizeCase sizes[] = {{640, 360, 320, 180}, {640, 361, 320, 180}, {1281, 1, 640, 1}};
  for (const SizeCase& c : sizes) {
    Runtime runtime;
    auto& renderer = runtime.addSystem<Renderer>();
    renderer.setDrawableSize(c.width, c.height);
    runtime.createObject("camera").addComponent<Camera>();
    renderer.pipeline().addFeature(made());
    runtime.runFrame(1.0f / 60.0f);
    ASSERT_EQ(renderer.lastTemporaryTargets().size(), 1u);
    const auto& [id, desc] = renderer.lastTemporaryTargets()[0];
    EXPECT_EQ(id, propertyId("_WaterFXMap"));
    EXPECT_EQ(desc.width, c.mapWidth) << c.width << "x" << c.height;
    EXPECT_EQ(desc.height, c.mapHeight) << c.width << "x" << c.height;
    EXPECT_FALSE(desc.depth);
    EXPECT_TRUE(desc.linear);
    // The step order follows from the events: 250 puts the effects map before the opaques, so it
    // is ready when the transparents draw, and 401 puts the caustics between the sky and the
    // transparents.
    EXPECT_EQ(renderer.lastFrameSteps(),
              (std::vector<std::string>{"WaterFxPass", "Opaques", "Sky", "WaterCausticsPass",
                                        "Transparents", "PostProcessing", "Overlays"}));
  }
}

// The map and the caustics serve the sea alone: at the levels whose sea uses them (High), for
// cameras that draw the sea's layers.
TEST_F(WaterFeature, OnlyHighQualityAndCamerasThatDrawTheSeaGetThePasses) {
  Runtime runtime;
  Utilities::Utility::of(runtime);  // tells the feature of each level, as in a game
  auto& renderer = runtime.addSystem<Renderer>();
  auto& camera = runtime.createObject("camera").addComponent<Camera>();
  auto f = made();
  // The sea sits on layer bit 4. A camera whose mask is exactly that bit gets the passes, and one
  // that draws every layer except that bit gets neither.
  f->seaLayers = 1u << 4;
  renderer.pipeline().addFeature(f);
  const std::vector<std::string> none{"Opaques", "Sky", "Transparents", "PostProcessing",
                                      "Overlays"};
  const std::vector<std::string> both{"WaterFxPass",       "Opaques",      "Sky",
                                      "WaterCausticsPass", "Transparents", "PostProcessing",
                                      "Overlays"};
  const std::vector<std::string> mapOnly{"WaterFxPass",  "Opaques",        "Sky",
                                         "Transparents", "PostProcessing", "Overlays"};
  // The steps member points to one of the three lists above, which must therefore outlive the
  // cases.
  struct Case {
    int level;
    uint32_t mask;
    bool caustics;
    const std::vector<std::string>* steps;
  };
  // The rows share one runtime and run in order. Low and Medium come first, so the first High row
  // shows the passes returning without the feature being added or created again. The last row
  // turns off the caustics alone, and the effects map stays.
  const Case cases[] = {{QualitySettings::kLow, ~0u, true, &none},
                        {QualitySettings::kMedium, ~0u, true, &none},
                        {QualitySettings::kHigh, ~0u, true, &both},  // the next frame has them
                        {QualitySettings::kHigh, 1u << 4, true, &both},
                        {QualitySettings::kHigh, ~(1u << 4), true, &none},
                        {QualitySettings::kHigh, 0u, true, &none},
                        {QualitySettings::kHigh, ~0u, false, &mapOnly}};
  QualitySettings& quality = QualitySettings::of(runtime);
  for (const Case& c : cases) {
    quality.setLevel(c.level);
    camera.cullingMask = c.mask;
    f->caustics = c.caustics;
    runtime.runFrame(1.0f / 60.0f);
    EXPECT_EQ(renderer.lastFrameSteps(), *c.steps) << c.level << " mask " << std::hex << c.mask;
  }
}

// What the effects map pass records: its target cleared to (0, 0.5, 0.5, 0.5), the WaterFX
// passes of the transparent queues back to front inside the profiling scope, the release.
TEST(WaterFxPass, RecordsTheMapForOneCamera) {
  Runtime runtime;
  auto& camera = runtime.createObject("camera").addComponent<Camera>();
  WaterFxPass pass;
  const CameraContext context{camera, runtime, 640, 360, {}, {}, true};
  // Each stage records into its own buffer, so a command recorded in the wrong stage shows up as a
  // wrong count.
  CommandBuffer setup, run, cleanup;
  pass.setup(context, setup);
  ASSERT_EQ(setup.commands().size(), 1u);
  // std::get throws when the variant holds another kind of command, so this line checks the kind
  // as well as giving access to the fields.
  const auto& get = std::get<cmd::GetTemporaryTarget>(setup.commands()[0]);
  EXPECT_EQ(get.id, propertyId("_WaterFXMap"));
  EXPECT_EQ(pass.target(), propertyId("_WaterFXMap"));
  EXPECT_TRUE(pass.clearsColor());
  EXPECT_FALSE(pass.clearsDepth());
  EXPECT_EQ(pass.clearValue(), glm::vec4(0.0f, 0.5f, 0.5f, 0.5f));
  pass.execute(context, run);
  ASSERT_EQ(run.commands().size(), 3u);
  EXPECT_EQ(std::get<cmd::BeginSample>(run.commands()[0]).name, "Render Water FX");
  const auto& draw = std::get<cmd::DrawRenderers>(run.commands()[1]);
  EXPECT_EQ(draw.lightMode, "WaterFX");
  // The queue range starts at Transparent, so opaque objects stay out of the map even if their
  // shader has a WaterFX pass. The layer mask is left fully open.
  EXPECT_EQ(draw.filter.minQueue, RenderQueue::Transparent);
  EXPECT_EQ(draw.filter.maxQueue, 5000);
  EXPECT_EQ(draw.filter.layerMask, ~0u);
  EXPECT_EQ(draw.sort, RendererSort::BackToFront);
  EXPECT_EQ(std::get<cmd::EndSample>(run.commands()[2]).name, "Render Water FX");
  pass.cleanup(context, cleanup);
  ASSERT_EQ(cleanup.commands().size(), 1u);
  EXPECT_EQ(std::get<cmd::ReleaseTemporaryTarget>(cleanup.commands()[0]).id,
            propertyId("_WaterFXMap"));
}

TEST(WaterCausticsPass, TheQuadIsASquareAtHeightZero) {
  const auto mesh = WaterCausticsPass::GenerateCausticsMesh(10.0f);
  EXPECT_EQ(mesh->positions(),
            (std::vector<glm::vec3>{{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}}));
  // Both triangles share the edge between corners 1 and 2 and wind the same way. For 0, 2, 1 the
  // edges (0, 0, 10) and (10, 0, 0) have a cross product along +y, and 2, 3, 1 gives +y too.
  EXPECT_EQ(mesh->indices(), (std::vector<uint32_t>{0, 2, 1, 2, 3, 1}));
}

// The shallows' squares cover the centre of every texel shallow enough, once, and leave out
// whole blocks with none; row 0 lies at the rectangle's min z.
TEST(WaterCausticsPass, TheShallowsMeshCoversEachShallowTexelOnce) {
  struct Case {
    const char* name;
    int w, h, block;
    std::vector<glm::ivec2> shallow;  // texels at 1 m; all others 40 m
  };
  // The second case has a size that is no multiple of the block: with blocks of 4, texel (9, 5)
  // lies in the block that starts at (8, 4) and runs past the 10 x 6 map. The third spreads its
  // texels over distant rows and columns, so swapped axes would show.
  const std::vector<Case> cases{
      {"one corner texel", 8, 4, 4, {{0, 0}}},
      {"far corner, blocks past the edge", 10, 6, 4, {{9, 5}}},
      {"rows apart", 12, 12, 2, {{1, 0}, {5, 7}, {11, 11}}},
      {"one texel per block", 3, 2, 1, {{0, 1}, {2, 0}}},
  };
  const glm::vec4 rect(-30.0f, 10.0f, 60.0f, 40.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> px(size_t(c.w * c.h) * 4, 255);
    // Only red carries depth. A value of 6 is 6 / 255 * 40 = 0.94 m, well under the 18 m limit
    // passed below, while the 255 in all other texels is 40 m.
    for (const glm::ivec2& t : c.shallow) px[(size_t(t.y) * size_t(c.w) + size_t(t.x)) * 4] = 6;
    const Texture map(c.w, c.h, px);
    const auto mesh = WaterCausticsPass::shallowsMesh(map, rect, 18.0f, c.block);
    ASSERT_TRUE(mesh);
    const auto& p = mesh->positions();
    // How many of the mesh's squares (axis-aligned, 4 corners each) hold world (x, z).
    const auto cover = [&](float x, float z) {
      // Corner 0 of each group of four is the minimum and corner 3 the maximum, so the count
      // relies on squares that do not share vertices. A result of 2 would mean overlapping
      // squares, which would draw the caustics there twice.
      int n = 0;
      for (size_t i = 0; i + 3 < p.size(); i += 4)
        n += x > p[i].x && x < p[i + 3].x && z > p[i].z && z < p[i + 3].z;
      return n;
    };
    // The rectangle is min x, min z, width, depth. In the first case a texel is 60 / 8 = 7.5 by 40
    // / 4 = 10, so the centre of texel (0, 0) lies at (-26.25, 15).
    const glm::vec2 texel(rect.z / float(c.w), rect.w / float(c.h));
    for (const glm::ivec2& t : c.shallow)
      EXPECT_EQ(
          cover(rect.x + (float(t.x) + 0.5f) * texel.x, rect.y + (float(t.y) + 0.5f) * texel.y), 1)
          << t.x << "," << t.y;
    // This equality holds because no two listed texels of a case share a block. A new case with
    // two in one block would need its own expected count.
    EXPECT_EQ(p.size(), c.shallow.size() * 4) << "a square for each block with a shallow texel";
    for (const glm::vec3& v : p) EXPECT_EQ(v.y, 0.0f);
  }
  const Texture deep(4, 4, std::vector<uint8_t>(64, 255));
  EXPECT_FALSE(WaterCausticsPass::shallowsMesh(deep, rect, 18.0f)) << "no shallows, nothing";
  // The limit is inclusive: texels at exactly 40 m count as shallow when the limit is 40.
  EXPECT_TRUE(WaterCausticsPass::shallowsMesh(deep, rect, 40.0f)) << "a limit as deep as the map";
}

// The last drawMesh of one execution, or nullptr.
const cmd::DrawMesh* drawOf(const CommandBuffer& commands) {
  // The result points into the buffer's own command, so it is valid only while that buffer lives
  // and is not added to.
  const cmd::DrawMesh* out = nullptr;
  for (const Command& c : commands.commands())
    if (auto* d = std::get_if<cmd::DrawMesh>(&c)) out = d;
  return out;
}

TEST(WaterCausticsPass, TheQuadFollowsTheCameraInXAndZOnly) {
  Runtime runtime;
  auto& camera = runtime.createObject("camera").addComponent<Camera>();
  WaterCausticsPass pass;
  // The pass records nothing without a material, so any material will do here; the shader plays no
  // part in what is checked.
  pass.WaterCausticMaterial = std::make_shared<Material>("Unlit");
  for (const glm::vec3& at : {glm::vec3(12.0f, 40.0f, -7.0f), glm::vec3(-300.5f, -3.0f, 0.25f)}) {
    camera.transform().setPosition(at);
    // The camera is turned as well as moved, and its height is not 0. The expected matrix is a
    // pure translation with y = 0, so any rotation or height taken from the camera would show.
    camera.transform().setRotation(math::fromEuler(30.0f, 70.0f, 0.0f));
    CommandBuffer commands;
    pass.execute({camera, runtime, 640, 360, {}, {}, true}, commands);
    const cmd::DrawMesh* draw = drawOf(commands);
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->matrix, glm::translate(glm::mat4(1.0f), glm::vec3(at.x, 0.0f, at.z)));
    EXPECT_EQ(draw->mesh, WaterCausticsPass::sharedMesh());
    EXPECT_EQ(draw->mesh->bounds().size().x, 1000.0f);
    EXPECT_EQ(draw->pass, 0);
    EXPECT_EQ(std::get<cmd::BeginSample>(commands.commands().front()).name,
              "Render Water Caustics");
    EXPECT_EQ(std::get<cmd::EndSample>(commands.commands().back()).name, "Render Water Caustics");
  }
  camera.isPreview = true;
  CommandBuffer preview;
  pass.execute({camera, runtime, 640, 360, {}, {}, true}, preview);
  EXPECT_TRUE(preview.commands().empty()) << "preview cameras get no caustics";
}

TEST(WaterCausticsPass, TheLightMatrixIsTheSunsOrTheFallback) {
  Runtime runtime;
  auto& camera = runtime.createObject("camera").addComponent<Camera>();
  WaterCausticsPass pass;
  auto material = std::make_shared<Material>("Unlit");
  pass.WaterCausticMaterial = material;
  const PropertyId lightDir = propertyId("_MainLightDir");
  CommandBuffer commands;
  // The scene has no light yet, so this run must write the fallback matrix. The pass sets it on
  // the material while executing, which is why the material is read only afterwards.
  pass.execute({camera, runtime, 640, 360, {}, {}, true}, commands);
  const glm::mat4 fallback =
      math::trs(glm::vec3(0.0f), math::fromEuler(-45.0f, 45.0f, 0.0f), glm::vec3(1.0f));
  EXPECT_EQ(material->getMatrix(lightDir), fallback);

  auto& sunObject = runtime.createObject("sun");
  sunObject.transform().setPosition({3.0f, 50.0f, 1.0f});
  sunObject.transform().setRotation(math::fromEuler(50.0f, -30.0f, 0.0f));
  // The disabled light is added first and has another rotation and position, so taking the first
  // light without checking that it is enabled would give a different matrix.
  auto& off = sunObject.addComponent<Light>();
  off.setEnabled(false);
  auto& sunObject2 = runtime.createObject("sun 2");
  sunObject2.transform().setRotation(math::fromEuler(35.0f, 120.0f, 0.0f));
  sunObject2.addComponent<Light>();
  pass.execute({camera, runtime, 640, 360, {}, {}, true}, commands);
  EXPECT_EQ(material->getMatrix(lightDir), sunObject2.transform().localToWorld())
      << "the first enabled light";
}

// The pattern tiles: across the wrap neighbours differ no more than inside the tile.
TEST(CausticTexture, ThePatternIsSeamlessAndTheSameEachTime) {
  content::CausticPatternSettings s;
  s.size = 64;
  const std::vector<uint8_t> a = content::causticPattern(s);
  EXPECT_EQ(a, content::causticPattern(s));
  // The mask wraps coordinates only because 64 is a power of two: 64 becomes 0. It has to change
  // together with the size set above. The conversion to int lets the differences below go negative
  // before std::abs.
  auto at = [&](int x, int y) { return int(a[(size_t(y & 63) * 64 + size_t(x & 63)) * 4]); };
  // The mean step between column x and x + 1 (and row y and y + 1), wrapping.
  auto step = [&](int k) {
    int sum = 0;
    for (int i = 0; i < 64; ++i)
      sum += std::abs(at(k, i) - at(k + 1, i)) + std::abs(at(i, k) - at(i, k + 1));
    return sum / 128.0;
  };
  double inside = 0.0;
  // The mean of the 63 steps inside the tile is the yardstick. The seam may be up to twice as
  // rough, since single steps vary around the mean.
  for (int k = 0; k < 63; ++k) inside += step(k) / 63.0;
  EXPECT_LE(step(63), 2.0 * inside) << "inside the tile " << inside;
  // Counts the texels whose red is above 200. Out of 4096, more than 204 and fewer than 2048 must
  // be that bright, which rules out both a flat grey and a washed-out tile.
  int bright = 0;
  for (size_t i = 0; i < a.size(); i += 4) bright += a[i] > 200;
  EXPECT_GT(bright, 64 * 64 / 20) << "lines";
  EXPECT_LT(bright, 64 * 64 / 2) << "on grey";
}

TEST(CausticTexture, AMissingOrBrokenFileGivesOneErrorAndTheBuiltInPattern) {
  const auto dir = std::filesystem::temp_directory_path() / "wr_caustic_texture_test";
  // A run stopped by a failed ASSERT never reaches the removal at the end, so leftovers are
  // cleared first; an old picture would spoil the missing-file case.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "textures");
  // The missing file has to come first, because the broken one written in the second round stays
  // on disk. The unnamed stream closes at the end of its statement, so the text is in the file
  // before it is loaded.
  for (bool broken : {false, true}) {
    if (broken) std::ofstream(dir / "textures" / "caustics.png") << "not a picture";
    LogCapture log;
    const auto texture = content::loadCausticTexture(dir.string());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("caustics.png"), std::string::npos) << log.lines[0];
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixels(), content::causticPattern());
    EXPECT_EQ(texture->wrap, TextureWrap::Repeat);
  }
  // A good file is used as it is, quietly.
  const std::vector<uint8_t> grey(4 * 4 * 4, 90);
  // This overwrites the broken file under the same name, so the same directory now loads without a
  // log line.
  ASSERT_TRUE(Texture::writePng((dir / "textures" / "caustics.png").string(), 4, 4, grey.data()));
  LogCapture log;
  const auto texture = content::loadCausticTexture(dir.string());
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(texture->width(), 4);
  std::filesystem::remove_all(dir);
}

}  // namespace
