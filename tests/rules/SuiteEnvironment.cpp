// The data classes of the model's test methodologies are made before any test runs.
// RegisterRules makes the methodology registry (the rules' variants register in it); statics
// are freed in reverse order, so the registry, which frees the methodologies' default data,
// must come after their data classes. The rules register next, whatever order the cases run
// in: the test methodologies' stand-in variants ("Budova BQK", "Hala BQK") must not come
// before the rules' own variants of the same ids in the registry.
#include "../model/ModelDoubles.h"
#include "Rules.h"

#include <gtest/gtest.h>

namespace
{

struct MethodologyFirst : ::testing::Environment {
    void SetUp() override
    {
        doubles::RegisterDataClasses();
        RegisterRules();
    }
};

[[maybe_unused]] ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new MethodologyFirst);

} // namespace
