// Local positions become world positions on a worker; a key schedules one job at a time, and
// calls with a key in the wrong state are refused with a status and one error line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "game/water/LocalToWorldJob.h"

namespace WaterSystem {
namespace {

using Status = LocalToWorldJob::Status;

struct Converting : ::testing::Test {
  std::vector<std::string> errors;
  engine::log::Sink previous;

  void SetUp() override {
    previous = engine::log::setSink([this](engine::log::Level level, std::string_view line) {
      if (level == engine::log::Level::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    for (int32_t key : {1, 2, 3}) LocalToWorldJob::Cleanup(key);
    engine::log::setSink(previous);
  }
};

TEST_F(Converting, MovesEveryPointByTheMatrixWithoutDividingByW) {
  const std::vector<glm::vec3> local = {{1, 2, 3}, {0, 0, 0}, {-4, 0.5f, 8}};
  ASSERT_EQ(LocalToWorldJob::SetupJob(1, local, std::vector<glm::vec3>(3)), Status::Ok);
  ASSERT_EQ(LocalToWorldJob::ScheduleJob(1, glm::translate(glm::mat4(1), {10, 0, 0})), Status::Ok);
  ASSERT_EQ(LocalToWorldJob::CompleteJob(1), Status::Ok);
  EXPECT_EQ(LocalToWorldJob::PositionsWorld(1)[0], glm::vec3(11, 2, 3));
  EXPECT_EQ(LocalToWorldJob::PositionsWorld(1)[2], glm::vec3(6, 0.5f, 8));

  // A matrix whose last row is not (0, 0, 0, 1) would change w; the result ignores it.
  glm::mat4 m = glm::scale(glm::mat4(1), {2, 3, 4});
  m[0][3] = 5.0f;
  ASSERT_EQ(LocalToWorldJob::ScheduleJob(1, m), Status::Ok);
  LocalToWorldJob::CompleteJob(1);
  EXPECT_EQ(LocalToWorldJob::PositionsWorld(1)[0], glm::vec3(2, 6, 12));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Converting, ASecondScheduleBeforeCompletingIsIgnored) {
  const std::vector<glm::vec3> local = {{1, 2, 3}};
  LocalToWorldJob::SetupJob(2, local, std::vector<glm::vec3>(1));
  LocalToWorldJob::ScheduleJob(2, glm::translate(glm::mat4(1), {10, 0, 0}));
  EXPECT_TRUE(LocalToWorldJob::Find(2)->Processing);
  EXPECT_EQ(LocalToWorldJob::ScheduleJob(2, glm::translate(glm::mat4(1), {0, 99, 0})), Status::Ok);
  EXPECT_EQ(LocalToWorldJob::Find(2)->Job.Matrix[3], glm::vec4(10, 0, 0, 1)) << "still the first";
  LocalToWorldJob::CompleteJob(2);
  EXPECT_FALSE(LocalToWorldJob::Find(2)->Processing);
  EXPECT_EQ(LocalToWorldJob::PositionsWorld(2)[0], glm::vec3(11, 2, 3));
  // Once completed, the next schedule runs.
  LocalToWorldJob::ScheduleJob(2, glm::translate(glm::mat4(1), {0, 99, 0}));
  LocalToWorldJob::CompleteJob(2);
  EXPECT_EQ(LocalToWorldJob::PositionsWorld(2)[0], glm::vec3(1, 101, 3));
}

TEST_F(Converting, CallsWithAKeyInTheWrongStateAreRefused) {
  const std::vector<glm::vec3> local = {{1, 2, 3}};
  EXPECT_EQ(LocalToWorldJob::ScheduleJob(3, glm::mat4(1)), Status::NotRegistered);
  EXPECT_EQ(LocalToWorldJob::CompleteJob(3), Status::NotRegistered);
  LocalToWorldJob::Cleanup(3);  // an unknown key: nothing, and no error
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(LocalToWorldJob::SetupJob(3, local, std::vector<glm::vec3>(2)), Status::SizeMismatch);
  EXPECT_EQ(LocalToWorldJob::Find(3), nullptr);

  ASSERT_EQ(LocalToWorldJob::SetupJob(3, local, std::vector<glm::vec3>(1)), Status::Ok);
  LocalToWorldJob::ScheduleJob(3, glm::translate(glm::mat4(1), {10, 0, 0}));
  const std::vector<glm::vec3> other = {{7, 7, 7}};
  EXPECT_EQ(LocalToWorldJob::SetupJob(3, other, std::vector<glm::vec3>(1)),
            Status::AlreadyRegistered);
  EXPECT_EQ(LocalToWorldJob::Find(3)->PositionsLocal[0], glm::vec3(1, 2, 3)) << "kept as it was";
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[3], "LocalToWorldJob::SetupJob: key 3 is already set up (clean it up first)");

  // Cleanup waits for the job in flight; the key can be set up anew afterwards.
  LocalToWorldJob::Cleanup(3);
  EXPECT_EQ(LocalToWorldJob::Find(3), nullptr);
  EXPECT_EQ(LocalToWorldJob::SetupJob(3, other, std::vector<glm::vec3>(1)), Status::Ok);
}

}  // namespace
}  // namespace WaterSystem
