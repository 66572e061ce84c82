// Set up once for every case of the suite.
#include "../../model/ModelDoubles.h"

#include <gtest/gtest.h>

namespace {

// The registry frees the methodologies' default data at exit, so the data classes of the
// test methodologies must exist before the registry that RegisterRules makes.
struct RegistryAfterDoubles : ::testing::Environment {
    void SetUp() override { doubles::RegisterDataClasses(); }
};
[[maybe_unused]] auto *const registryOrder = ::testing::AddGlobalTestEnvironment(new RegistryAfterDoubles);

} // namespace
