// The data classes of the model's test methodologies are made before any test runs.
// RegisterRules makes the methodology registry (the rules' variants register in it); statics
// are freed in reverse order, so the registry, which frees the methodologies' default data,
// must come after their data classes. The test methodologies themselves are made by the tests
// that use them: their stand-in variants ("Budova BQK", "Hala BQK") must not come before the
// rules' own variants of the same ids in the registry.
#include "../model/ModelDoubles.h"

#include <gtest/gtest.h>

namespace
{

struct MethodologyFirst : ::testing::Environment {
    void SetUp() override { doubles::RegisterDataClasses(); }
};

[[maybe_unused]] ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new MethodologyFirst);

} // namespace
